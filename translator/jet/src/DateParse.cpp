// Date/time texts as the engine reads them in the US English locale.
#include "ValueConvert.h"

#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace jet {
namespace {

// A piece of the text as tokenize cuts it: a run of digits, a run of letters, or a single
// punctuation or space character. parseDateTime first takes the time out of the list, then reads
// the date from what is left.
struct Token {
    enum Kind { Number, Word, Colon, Point, Separator } kind = Separator;
    long value = 0;   // Number
    // Counts the digits as written, leading zeros included: 05 has value 5 and digits 2.
    int digits = 0;   // Number
    std::string text; // Word, lower case
};

Token token(Token::Kind kind)
{
    Token t;
    t.kind = kind;
    return t;
}

// Fails at the first character that has no kind. Digits and letters need no space between them:
// 4mar2020 gives 4, mar and 2020.
bool tokenize(std::string_view s, std::vector<Token>& out)
{
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        if (std::isdigit(c)) {
            Token t = token(Token::Number);
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
                // Only the first nine digits enter value, so it fits a 32-bit long; digits counts
                // on, and parseDateTime refuses date parts of more than four.
                if (t.digits < 9) t.value = t.value * 10 + (s[i] - '0');
                ++t.digits;
                ++i;
            }
            out.push_back(t);
        } else if (std::isalpha(c)) {
            Token t = token(Token::Word);
            while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])))
                t.text.push_back(char(std::tolower(static_cast<unsigned char>(s[i++]))));
            out.push_back(t);
        } else if (c == ':') {
            out.push_back(token(Token::Colon));
            ++i;
        } else if (c == '.') {
            out.push_back(token(Token::Point));
            ++i;
        } else if (c == '/' || c == '-' || c == ',' || std::isspace(c)) {
            out.push_back(token(Token::Separator));
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

// Accepts a lower-case month name or its beginning from three letters up, which is enough to tell
// the months apart: mar gives 3, may gives 5. 0 means no month.
int monthFromName(const std::string& w)
{
    static constexpr std::array<std::string_view, 12> names = {
        "january", "february", "march",     "april",   "may",      "june",
        "july",    "august",   "september", "october", "november", "december"};
    if (w.size() < 3) return 0;
    for (int m = 0; m < 12; ++m)
        if (names[m].starts_with(w) || (w == "sept" && m == 8)) return m + 1;
    return 0;
}

bool isLeap(long y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must already be 1 to 12, as it indexes the table unchecked.
int daysInMonth(long y, int m)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days from 1899-12-30 to y-m-d (proleptic Gregorian calendar).
long serialDay(long y, int m, int d)
{
    // Counts days from 1970-01-01; 1899-12-30 comes out as -25569.
    auto daysFromCivil = [](long yy, unsigned mm, unsigned dd) {
        // Years run from March here, so January and February belong to the year before and a leap
        // day falls at the very end.
        yy -= mm <= 2;
        const long era = (yy >= 0 ? yy : yy - 399) / 400;
        const unsigned yoe = unsigned(yy - era * 400);
        // With March as month 0, the division gives the days before each month: for April, (153 *
        // 1 + 2) / 5 = 31.
        const unsigned doy = (153 * (mm + (mm > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + long(doe) - 719468;
    };
    return daysFromCivil(y, unsigned(m), unsigned(d)) - daysFromCivil(1899, 12, 30);
}

// The digits written decide, not the value: 29 gives 2029 and 30 gives 1930, but 0029 stays 29 and
// fails the range check later.
long expandYear(const Token& t)
{
    if (t.digits <= 2) return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return t.value;
}

} // namespace

// Sets value only on success; on false it is left as it was.
bool parseDateTime(std::string_view text, double& value)
{
    std::vector<Token> tokens;
    tokens.reserve(text.size()); // at most one token a character: one allocation
    if (!tokenize(text, tokens)) return false;

    // ---- the time: h:m[:s[.fraction]] [am|pm]
    double seconds = 0;
    bool haveTime = false;
    // The time may stand before or after the date. Only the first match is taken, and a colon left
    // over from a second one makes the date part fail.
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != Token::Number || tokens[i + 1].kind != Token::Colon ||
            tokens[i + 2].kind != Token::Number)
            continue;
        long h = tokens[i].value, m = tokens[i + 2].value;
        double s = 0;
        std::size_t end = i + 3;
        if (end + 1 < tokens.size() && tokens[end].kind == Token::Colon &&
            tokens[end + 1].kind == Token::Number) {
            s = double(tokens[end + 1].value);
            end += 2;
            if (end + 1 < tokens.size() && tokens[end].kind == Token::Point &&
                tokens[end + 1].kind == Token::Number) {
                s += double(tokens[end + 1].value) / std::pow(10.0, tokens[end + 1].digits);
                end += 2;
            }
        }
        // The am or pm may follow directly or after separators. If there is none, end stays put
        // and the word found, perhaps a month, is left for the date.
        std::size_t word = end;
        while (word < tokens.size() && tokens[word].kind == Token::Separator) ++word;
        if (word < tokens.size() && tokens[word].kind == Token::Word &&
            (tokens[word].text == "am" || tokens[word].text == "pm" || tokens[word].text == "a" ||
             tokens[word].text == "p")) {
            if (h < 1 || h > 12) return false;
            const bool pm = tokens[word].text[0] == 'p';
            // The remainder maps 12 to 0 first: 12 am is hour 0, 12 pm is 12 and 3 pm is 15.
            h = h % 12 + (pm ? 12 : 0);
            end = word + 1;
        }
        if (h > 23 || m > 59 || s >= 60) return false;
        seconds = h * 3600.0 + m * 60.0 + s;
        haveTime = true;
        tokens.erase(tokens.begin() + long(i), tokens.begin() + long(end));
        break;
    }

    // ---- the date: three parts, one of them perhaps a month name (a
    // fourth part already makes the text no date)
    std::array<const Token*, 4> parts{};
    std::size_t partCount = 0;
    // parts points into tokens, so the list must not change from here on; the time was erased
    // before this.
    for (const Token& t : tokens) {
        if (t.kind == Token::Separator || t.kind == Token::Point) continue;
        if (t.kind == Token::Colon) return false;
        if (partCount < parts.size()) parts[partCount++] = &t;
    }
    // These defaults are day 0, so a text with only a time gives just the fraction.
    long year = 1899;
    int month = 12, day = 30;
    if (partCount == 0) {
        if (!haveTime) return false;
    } else if (partCount == 3) {
        int nameAt = -1;
        for (int k = 0; k < 3; ++k)
            if (parts[k]->kind == Token::Word) {
                if (nameAt >= 0 || monthFromName(parts[k]->text) == 0) return false;
                nameAt = k;
            }
        if (nameAt < 0) {
            // Three or more digits in front mark a year, as in 2020-03-04.
            if (parts[0]->digits >= 3) { // y-m-d
                year = parts[0]->value;
                month = int(parts[1]->value);
                day = int(parts[2]->value);
            } else { // m/d/y, or d/m/y where m/d cannot be
                month = int(parts[0]->value);
                day = int(parts[1]->value);
                year = expandYear(*parts[2]);
                // 3/4/2020 is March 4, while 25/12/2020 is swapped to December 25. 13/13/2020 is
                // not swapped and fails the range check.
                if (month > 12 && day <= 12) std::swap(month, day);
            }
        } else {
            month = monthFromName(parts[nameAt]->text);
            std::array<const Token*, 2> nums{};
            std::size_t n = 0;
            for (int k = 0; k < 3; ++k)
                if (k != nameAt) nums[n++] = parts[k];
            // A year can come first only when the name is in the middle, as in 2020-mar-04.
            if (nameAt == 1 && nums[0]->digits >= 3) { // y-mon-d
                year = nums[0]->value;
                day = int(nums[1]->value);
            } else { // d-mon-y, mon d y
                day = int(nums[0]->value);
                year = expandYear(*nums[1]);
            }
        }
        if (parts[0]->digits > 4 || parts[1]->digits > 4 || parts[2]->digits > 4) return false;
    } else {
        return false;
    }
    // The month is checked before daysInMonth uses it as an index.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;

    const long days = serialDay(year, month, day);
    // 6:00 is 0.25, so 1899-12-31 6:00 gives 1.25 and 1899-12-29 6:00 gives -1.25.
    const double fraction = seconds / 86400.0;
    // Before 1899-12-30 the whole part counts down while the time still counts up.
    value = days < 0 ? double(days) - fraction : double(days) + fraction;
    return true;
}

} // namespace jet
