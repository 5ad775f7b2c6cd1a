#include "gui/glyphs.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>
#include <map>

namespace quarvel::gui {

namespace {

// Some of the style's pictures come only in small sizes, and an icon is never drawn larger than
// its largest picture: such a button would show a smaller picture, with its caption higher
// than its neighbours'. A smoothly enlarged copy keeps every tool button alike.
QIcon WithLargePicture(QIcon icon) {
  constexpr int LargeSize = 32;
  QSize largest;
  for (const QSize& size : icon.availableSizes()) {
    if (size.width() > largest.width()) largest = size;
  }
  if (largest.isEmpty() || largest.width() >= LargeSize) return icon;
  icon.addPixmap(icon.pixmap(largest).scaled(LargeSize, LargeSize, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation));
  return icon;
}

}  // namespace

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
  return WithLargePicture(QApplication::style()->standardIcon(fallback->second));
}

}  // namespace quarvel::gui
