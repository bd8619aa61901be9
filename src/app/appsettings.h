#pragma once

// The settings file's one-time start: copying the old registry settings into it, and the keys
// that configure where support libraries are looked for.

class QSettings;

namespace ZQ {

// When the settings file does not exist yet: makes its folder and copies every valid key of the
// old native stores "DU Vazeru"/"ZQ IDE" and then "DU Vazeru"/"ZQ IDE Skin" into it, unchanged.
// Never runs again once the file exists; the old stores are only read.
void migrateRegistrySettingsToIni();

// Hands the keys "Stdlib/extraFolders" (list, default empty: further stdlib folders searched
// after the application's) and "Stdlib/developerSearch" (bool, default false: also search the
// folders above the program and the working folder) to the support-library loader. The main
// window calls it before the first load of the libraries.
void applyStdlibSettings(QSettings &settings);

} // namespace ZQ
