/*
 * Loads Qt's Chinese texts from Qt's translations folder and installs them on the application,
 * which owns the translator as its parent and so keeps it alive; after a failed load it is deleted
 * at once.
 */
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quarvel::platform {

bool LoadQtTranslations(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
    qWarning("quarvel: Qt's Chinese translations (qtbase_zh_CN.qm) are not in %s",
             qPrintable(folder));
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace quarvel::platform
