#pragma once
// Button pictures by freedesktop icon name, with the style's own pictures where the desktop
// has no icon theme.

#include <QIcon>
#include <string>

namespace quarvel::gui {

QIcon GlyphIcon(const std::string& name);

}  // namespace quarvel::gui
