#pragma once

#include <QString>

namespace ZQPlatform {

// True when a web address given to the desktop would reach a browser. Off Windows the desktop's
// opener (xdg-open) is started whether or not a browser is set up, and says only on its standard
// error that none is: the handler of https addresses is asked for instead (or $BROWSER).
bool hasWebBrowser();

} // namespace ZQPlatform
