#include "TextCodec.h"

#include "qtui/Text.h"

namespace settings::view::detail {

// The settings' texts are paths as the file system spells them.
QString toQt(std::string_view bytes)
{
    return qtui::FromLocalBytes(bytes);
}

std::string fromQt(const QString& text)
{
    return qtui::ToLocalBytes(text);
}

} // namespace settings::view::detail
