#pragma once

// The drag that a designer's palette starts from one of its entries: the data the canvas takes
// on drop, a small dark tag with the entry's label under the pointer, a copy action.

#include <QString>

class QMimeData;
class QWidget;

namespace ZQDesigner {

// Runs the drag from source and returns when it ends; the drag takes ownership of data.
void execPaletteDrag(QWidget *source, QMimeData *data, const QString &label);

} // namespace ZQDesigner
