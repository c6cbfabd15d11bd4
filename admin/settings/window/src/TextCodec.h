// Texts across the widget boundary: the models hold 8-bit texts (paths as
// the file system spells them, UTF-8 on a current system), the widgets
// QString.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace settings::view::detail {

// UTF-8 when the bytes are valid UTF-8, else each byte as its Latin-1 character.
QString toQt(std::string_view bytes);
std::string fromQt(const QString& text);

} // namespace settings::view::detail
