#include "gui/glyphs.h"

#include <QApplication>
#include <QStyle>
#include <map>

namespace quarvel::gui {

QIcon GlyphIcon(const std::string& name) {
  if (name.empty()) return {};
  static const std::map<std::string, QStyle::StandardPixmap> fallbacks = {
      {"document-new", QStyle::SP_FileIcon},
      {"folder-open", QStyle::SP_DirOpenIcon},
      {"process-stop", QStyle::SP_BrowserStop},
      {"media-playback-pause", QStyle::SP_MediaPause},
      {"media-playback-start", QStyle::SP_MediaPlay},
      {"document-save", QStyle::SP_DialogSaveButton},
      {"view-filter", QStyle::SP_FileDialogContentsView},
      {"application-exit", QStyle::SP_DialogCloseButton},
      {"document-open", QStyle::SP_DialogOpenButton},
      {"help-contents", QStyle::SP_DialogHelpButton},
      {"dialog-ok", QStyle::SP_DialogOkButton},
      {"dialog-cancel", QStyle::SP_DialogCancelButton},
  };
  const QString themeName = QString::fromStdString(name);
  if (QIcon::hasThemeIcon(themeName)) return QIcon::fromTheme(themeName);
  const auto fallback = fallbacks.find(name);
  if (fallback == fallbacks.end() || !QApplication::style()) return {};
  return QApplication::style()->standardIcon(fallback->second);
}

}  // namespace quarvel::gui
