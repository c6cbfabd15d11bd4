// Parser for the engine's DDL statements.
#include "SqlDdl.h"

#include "common/Cp1252.h"
#include "Errors.h"

#include <cctype>

namespace jet {
namespace {

struct Tok {
    enum Kind { End, Name, Quoted, Number, Punct } kind = End;
    std::string text;
};

class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}

    bool next(Tok& t)
    {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        t = Tok{};
        if (pos_ >= s_.size()) return true;
        const char c = s_[pos_];
        if (c == '[' || c == '`' || c == '"') {
            const char close = c == '[' ? ']' : c;
            const std::size_t end = s_.find(close, pos_ + 1);
            if (end == std::string_view::npos) return false;
            t.kind = Tok::Quoted;
            t.text = std::string(s_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
            return true;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            t.kind = Tok::Number;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])))
                t.text += s_[pos_++];
            return true;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
            static_cast<unsigned char>(c) >= 0x80) {
            t.kind = Tok::Name;
            while (pos_ < s_.size()) {
                const unsigned char d = s_[pos_];
                if (!(std::isalnum(d) || d == '_' || d == '$' || d == '#' || d >= 0x80)) break;
                t.text += char(d);
                ++pos_;
            }
            return true;
        }
        if (c == '(' || c == ')' || c == ',' || c == ';') {
            t.kind = Tok::Punct;
            t.text = std::string(1, c);
            ++pos_;
            return true;
        }
        return false;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

class Parser {
public:
    explicit Parser(std::string_view sql) : lex_(sql) { ok_ = lex_.next(cur_); }

    bool isWord(std::string_view w) const { return cur_.kind == Tok::Name && sameName(cur_.text, w); }
    bool isPunct(char c) const { return cur_.kind == Tok::Punct && cur_.text[0] == c; }
    bool advance()
    {
        ok_ = ok_ && lex_.next(cur_);
        return ok_;
    }
    bool acceptWord(std::string_view w)
    {
        if (!isWord(w)) return false;
        advance();
        return true;
    }
    bool acceptPunct(char c)
    {
        if (!isPunct(c)) return false;
        advance();
        return true;
    }
    bool lexOk() const { return ok_; }
    const Tok& cur() const { return cur_; }

    bool name(std::string& out)
    {
        if (cur_.kind != Tok::Name && cur_.kind != Tok::Quoted) return false;
        if (cur_.text.empty() || cur_.text.size() > 64) return false;
        out = common::Utf8ToCp1252(cur_.text);
        advance();
        return true;
    }

    // Only a ';' may follow the statement.
    Status finish()
    {
        acceptPunct(';');
        if (!ok_ || cur_.kind != Tok::End) return makeError(kErrTrailingCharacters);
        return success();
    }

private:
    Lexer lex_;
    Tok cur_;
    bool ok_ = true;
};

Status parseColumn(Parser& p, Column& col)
{
    if (!p.name(col.name)) return makeError(kErrSyntaxFieldDefinition);
    if (p.cur().kind != Tok::Name) return makeError(kErrSyntaxFieldDefinition);
    std::string typeName = p.cur().text;
    p.advance();
    int defaultSize = 0;
    if (!sqlTypeFor(typeName, col.type, defaultSize)) return makeError(kErrSyntaxFieldDefinition);
    col.size = defaultSize;
    if (p.acceptPunct('(')) {
        if (col.type != FieldType::Text && col.type != FieldType::Binary)
            return makeError(kErrSyntaxFieldDefinition);
        if (p.cur().kind != Tok::Number || p.cur().text.size() > 4)
            return makeError(kErrSyntaxFieldDefinition);
        const int n = std::stoi(p.cur().text);
        p.advance();
        if (!p.acceptPunct(')')) return makeError(kErrSyntaxFieldDefinition);
        if (n < 1 || n > 255) return makeError(kErrSyntaxFieldDefinition);
        col.size = n;
    }
    for (;;) {
        if (p.acceptWord("not")) {
            if (!p.acceptWord("null")) return makeError(kErrSyntaxFieldDefinition);
            col.required = true;
        } else if (p.acceptWord("null")) {
            col.required = false;
        } else {
            break;
        }
    }
    return success();
}

Status parseCreateTable(Parser& p, DdlStatement& out)
{
    CreateTableStatement st;
    if (!p.name(st.table) || !p.acceptPunct('(')) return makeError(kErrSyntaxCreateTable);
    do {
        Column col;
        if (Status s = parseColumn(p, col); !s) return s;
        for (const Column& other : st.columns)
            if (sameName(other.name, col.name)) return makeError(kErrFieldTwice);
        st.columns.push_back(std::move(col));
    } while (p.acceptPunct(','));
    if (!p.acceptPunct(')')) return makeError(kErrSyntaxCreateTable);
    if (Status s = p.finish(); !s) return s;
    if (st.columns.size() > 255) return makeError(kErrTooManyFields);
    out = std::move(st);
    return success();
}

Status parseCreateIndex(Parser& p, bool unique, DdlStatement& out)
{
    CreateIndexStatement st;
    st.unique = unique;
    if (!p.name(st.index) || !p.acceptWord("on") || !p.name(st.table) || !p.acceptPunct('('))
        return makeError(kErrSyntaxCreateIndex);
    do {
        std::string col;
        if (!p.name(col)) return makeError(kErrSyntaxCreateIndex);
        bool desc = false;
        if (p.acceptWord("desc"))
            desc = true;
        else
            p.acceptWord("asc");
        st.columns.emplace_back(col, desc);
    } while (p.acceptPunct(','));
    if (!p.acceptPunct(')')) return makeError(kErrSyntaxCreateIndex);
    if (st.columns.size() > 10) return makeError(kErrSyntaxCreateIndex);
    if (p.acceptWord("with")) {
        do {
            if (p.acceptWord("primary")) {
                st.primary = true;
                st.unique = true;
                st.disallowNull = true;
            } else if (p.acceptWord("disallow")) {
                if (!p.acceptWord("null")) return makeError(kErrSyntaxCreateIndex);
                st.disallowNull = true;
            } else if (p.acceptWord("ignore")) {
                if (!p.acceptWord("null")) return makeError(kErrSyntaxCreateIndex);
                st.ignoreNull = true;
            } else
                return makeError(kErrSyntaxCreateIndex);
        } while (p.cur().kind == Tok::Name);
    }
    if (Status s = p.finish(); !s) return s;
    out = std::move(st);
    return success();
}

} // namespace

bool sqlTypeFor(std::string_view n, FieldType& type, int& size)
{
    struct Entry {
        std::string_view name;
        FieldType type;
        int size;
    };
    static constexpr Entry kTypes[] = {
        {"text", FieldType::Text, 255},
        {"char", FieldType::Text, 255},
        {"character", FieldType::Text, 255},
        {"varchar", FieldType::Text, 255},
        {"string", FieldType::Text, 255},
        {"alphanumeric", FieldType::Text, 255},
        {"memo", FieldType::Memo, 0},
        {"longtext", FieldType::Memo, 0},
        {"longchar", FieldType::Memo, 0},
        {"note", FieldType::Memo, 0},
        {"byte", FieldType::Byte, 1},
        {"integer1", FieldType::Byte, 1},
        {"short", FieldType::Integer, 2},
        {"smallint", FieldType::Integer, 2},
        {"integer2", FieldType::Integer, 2},
        {"long", FieldType::Long, 4},
        {"int", FieldType::Long, 4},
        {"integer", FieldType::Long, 4},
        {"integer4", FieldType::Long, 4},
        {"single", FieldType::Single, 4},
        {"real", FieldType::Single, 4},
        {"float4", FieldType::Single, 4},
        {"ieeesingle", FieldType::Single, 4},
        {"double", FieldType::Double, 8},
        {"float", FieldType::Double, 8},
        {"float8", FieldType::Double, 8},
        {"ieeedouble", FieldType::Double, 8},
        {"number", FieldType::Double, 8},
        {"numeric", FieldType::Double, 8},
        {"currency", FieldType::Currency, 8},
        {"money", FieldType::Currency, 8},
        {"datetime", FieldType::DateTime, 8},
        {"date", FieldType::DateTime, 8},
        {"time", FieldType::DateTime, 8},
        {"timestamp", FieldType::DateTime, 8},
        {"yesno", FieldType::Boolean, 1},
        {"bit", FieldType::Boolean, 1},
        {"logical", FieldType::Boolean, 1},
        {"logical1", FieldType::Boolean, 1},
        {"boolean", FieldType::Boolean, 1},
        {"binary", FieldType::Binary, 255},
        {"varbinary", FieldType::Binary, 255},
        {"longbinary", FieldType::LongBinary, 0},
        {"general", FieldType::LongBinary, 0},
        {"oleobject", FieldType::LongBinary, 0},
    };
    for (const Entry& e : kTypes)
        if (sameName(n, e.name)) {
            type = e.type;
            size = e.size;
            return true;
        }
    return false;
}

Status parseDdl(std::string_view sql, DdlStatement& out)
{
    Parser p(sql);
    if (!p.lexOk()) return makeError(kErrInvalidSql);
    if (!p.acceptWord("create")) return makeError(kErrInvalidSql);
    if (p.acceptWord("table")) return parseCreateTable(p, out);
    if (p.acceptWord("unique")) {
        if (!p.acceptWord("index")) return makeError(kErrSyntaxCreateIndex);
        return parseCreateIndex(p, true, out);
    }
    if (p.acceptWord("index")) return parseCreateIndex(p, false, out);
    return makeError(kErrInvalidSql);
}

} // namespace jet
