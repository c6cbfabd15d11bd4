// Text conversions at the widget boundary.

#include "qtui/Text.h"

#include "common/Cp1252.h"

#include <QStringDecoder>

namespace qtui {

// Converts between the model's bytes and QString, with UTF-8 as the middle step for code page
// 1252. FromModel and ToModel choose the pair of functions by TextForm, so a text must go both
// ways with the same form.
QString FromCp1252(std::string_view text)
{
    const std::string utf8 = common::Cp1252ToUtf8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp1252(const QString& text)
{
    return common::Utf8ToCp1252(text.toStdString());
}

QString FromLocalBytes(std::string_view bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToLocalBytes(const QString& text)
{
    return text.toStdString();
}

QString FromModel(std::string_view text, TextForm form)
{
    return form == TextForm::Cp1252 ? FromCp1252(text) : FromLocalBytes(text);
}

std::string ToModel(const QString& text, TextForm form)
{
    return form == TextForm::Cp1252 ? ToCp1252(text) : ToLocalBytes(text);
}

} // namespace qtui
