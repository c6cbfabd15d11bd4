// Texts across the widget boundary. The administrator's models hold code
// page 1252 (the text of map definitions and of their fields); paths of the
// file system, which the settings dialogs and the document's own path hold,
// are the system's bytes (UTF-8 on a current system). Widgets hold QString.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace qtui {

// Code page 1252 to and from the widgets' text.
QString FromCp1252(std::string_view text);
std::string ToCp1252(const QString& text);

// The system's bytes: UTF-8 when they are valid UTF-8, else each byte as its
// Latin-1 character; back as UTF-8.
QString FromLocalBytes(std::string_view bytes);
std::string ToLocalBytes(const QString& text);

// Which of the two a window's model speaks.
enum class TextForm { Cp1252, LocalBytes };

QString FromModel(std::string_view text, TextForm form);
std::string ToModel(const QString& text, TextForm form);

} // namespace qtui
