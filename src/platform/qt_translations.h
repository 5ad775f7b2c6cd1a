#pragma once
// Qt's own texts (the standard buttons of message boxes, the file and folder dialogs) in the
// program's language, Chinese, from Qt's translation files.

class QCoreApplication;

namespace quarvel::platform {

// Installs Qt's Chinese translations on the application; false (with a warning on the
// diagnostic output) when they are not installed, and Qt's texts stay English.
bool LoadQtTranslations(QCoreApplication& application);

}  // namespace quarvel::platform
