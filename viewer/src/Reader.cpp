// The element framing of both encodings over a buffered byte stream: binary
// command headers with long forms and partitions, clear-text keywords,
// tokens and terminators. Parameters are decoded by ElementDecoder.cpp.
#include "viewer/Reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "BinaryParameters.h"
#include "ClearTextParameters.h"
#include "cgm/ElementTable.h"

namespace viewer {
namespace {

// No element of a picture we read comes near this; a longer one is damage
// (or a hostile file) and is refused before it is held in memory.
constexpr std::size_t kLongestElement = std::size_t{1} << 26;

// Names an element for messages. One that the table lacks still gets a usable name, such as "class
// 9 id 3".
std::string keywordOf(int elementClass, int id)
{
    if (const rtg::ElementInfo* info = rtg::elementInfo(rtg::findElement(elementClass, id)))
        return info->keyword;
    char text[48];
    std::snprintf(text, sizeof text, "class %d id %d", elementClass, id);
    return text;
}

// The input in blocks, with the position and line counted for messages.
class Buffered {
public:
    explicit Buffered(ByteStream& stream) : stream_(stream) {}

    // The next byte, or -1 at the end or on a read error (failed() tells).
    int get()
    {
        // The block is refilled only when used up, so a failed refill leaves at_ equal to end_ and
        // later calls end the same way.
        if (at_ == end_ && !fill()) return -1;
        // Without the unsigned cast a byte of 0x80 or more could turn negative, and 0xFF would
        // look like the -1 that marks the end.
        const int c = static_cast<unsigned char>(buffer_[at_++]);
        ++offset_;
        if (c == '\n') ++line_;
        return c;
    }
    // May read a new block but moves neither the offset nor the line, so the byte is still there
    // for get() or take().
    int peek()
    {
        if (at_ == end_ && !fill()) return -1;
        return static_cast<unsigned char>(buffer_[at_]);
    }
    // Appends `n` bytes to `into`; false when the input ends first.
    bool take(std::size_t n, std::string& into)
    {
        // A request may span blocks: 100000 bytes from a fresh 65536-byte block come as 65536 and
        // then 34464. When the input ends early, the bytes found so far stay in `into`, which lets
        // frameBinary tell a lone byte from a clean end. Newlines are not counted here; only get()
        // does that.
        while (n > 0) {
            if (at_ == end_ && !fill()) return false;
            const std::size_t k = std::min(n, end_ - at_);
            into.append(buffer_ + at_, k);
            at_ += k;
            offset_ += k;
            n -= k;
        }
        return true;
    }
    bool skip(std::size_t n)
    {
        while (n > 0) {
            if (at_ == end_ && !fill()) return false;
            const std::size_t k = std::min(n, end_ - at_);
            at_ += k;
            offset_ += k;
            n -= k;
        }
        return true;
    }
    std::uint64_t offset() const { return offset_; }
    std::uint64_t line() const { return line_; }
    bool failed() const { return failed_; }
    const std::string& streamError() const { return stream_.error(); }

private:
    bool fill()
    {
        // A read error is final: the stream is not asked again, and failed() stays true for the
        // callers that must tell an error from the end.
        if (failed_) return false;
        const long got = stream_.read(buffer_, sizeof buffer_);
        if (got < 0) failed_ = true;
        if (got <= 0) return false;
        at_ = 0;
        end_ = static_cast<std::size_t>(got);
        return true;
    }

    // Held by reference, so the stream must outlive the reader built on it.
    ByteStream& stream_;
    char buffer_[1 << 16];
    std::size_t at_ = 0, end_ = 0;
    std::uint64_t offset_ = 0, line_ = 1;
    bool failed_ = false;
};

// Bytes already in memory (the contents of METAFILE DEFAULTS REPLACEMENT),
// with the interface of Buffered that the binary framing uses.
class InMemory {
public:
    explicit InMemory(std::string_view bytes) : bytes_(bytes) {}
    bool take(std::size_t n, std::string& into)
    {
        // Unlike Buffered, this takes all n bytes or none. Comparing with what is left, rather
        // than adding n to at_, keeps a large n from overflowing.
        if (n > bytes_.size() - at_) return false;
        into.append(bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    bool skip(std::size_t n)
    {
        if (n > bytes_.size() - at_) return false;
        at_ += n;
        return true;
    }
    bool atEnd() const { return at_ >= bytes_.size(); }
    std::uint64_t offset() const { return at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// End means that no header byte was found; input that stops later, inside an element, is Damaged
// and comes with a reason in `why`.
enum class Framed { Element, End, Damaged };

// One binary element: header, long form, partitions joined, pad bytes
// skipped. `params` receives the parameter bytes.
template <class Source>
Framed frameBinary(Source& in, int& elementClass, int& id, std::string& params, std::string& why)
{
    params.clear();
    std::string head;
    if (!in.take(2, head))
        return head.empty() ? Framed::End : (why = "a lone byte at the end", Framed::Damaged);
    // The header is a big-endian word of 4 bits class, 7 bits id and 5 bits length. For example,
    // 0x0021 gives class 0, id 1 and a length of 1 byte.
    const unsigned word = static_cast<unsigned char>(head[0]) << 8 | static_cast<unsigned char>(head[1]);
    elementClass = static_cast<int>(word >> 12);
    id = static_cast<int>((word >> 5) & 0x7F);
    std::size_t length = word & 0x1F;
    bool more = false;
    // A length of 31 is no length but says that another word follows. Its top bit announces a
    // further partition and its low 15 bits give the size of this one: 0x8005 means 5 bytes now
    // and more to come.
    if (length == 31) {
        head.clear();
        if (!in.take(2, head)) return why = "its long-form length is cut off", Framed::Damaged;
        const unsigned part = static_cast<unsigned char>(head[0]) << 8 | static_cast<unsigned char>(head[1]);
        more = part & 0x8000;
        length = part & 0x7FFF;
    }
    for (;;) {
        // Tested before the bytes are taken, so params never grows past the limit, however many
        // partitions the element claims.
        if (params.size() + length > kLongestElement)
            return why = "it is longer than 64 MiB", Framed::Damaged;
        if (!in.take(length, params)) return why = "the data end inside it", Framed::Damaged;
        // Each partition is padded to an even size by itself. One of 5 bytes uses up 6, and the
        // pad byte must stay out of params or the joined parameters would shift.
        if (length & 1) {
            // The pad byte; a file cut right after the last one still reads.
            if (!in.skip(1) && more) return why = "the data end inside it", Framed::Damaged;
        }
        if (!more) return Framed::Element;
        head.clear();
        if (!in.take(2, head)) return why = "a partition word is cut off", Framed::Damaged;
        const unsigned part = static_cast<unsigned char>(head[0]) << 8 | static_cast<unsigned char>(head[1]);
        more = part & 0x8000;
        length = part & 0x7FFF;
    }
}

bool isKeywordChar(int c)
{
    return std::isalnum(c) || c == '_' || c == '$';
}

} // namespace

class Reader::Impl {
public:
    explicit Impl(ByteStream& stream) : in_(stream)
    {
        // The walk ends at the first row number the table does not know. Rows with a negative
        // class are left out, so their keywords count as unknown in clear text.
        for (int row = 0; const rtg::ElementInfo* info = rtg::elementInfo(row); ++row)
            if (info->elementClass >= 0)
                keywords_.emplace(info->keyword, elementCode(info->elementClass, info->id));
    }

    bool next(Element& e, std::string& error, Encoding& encoding);

private:
    bool detect(std::string& error);
    bool nextBinary(Element& e, std::string& error);
    bool nextClearText(Element& e, std::string& error);
    bool decode(Element& e, detail::ParameterSource& source);
    bool readTokens(std::string& error);
    bool skipBlanksAndComments(std::string& error);

    Buffered in_;
    bool detected_ = false, binary_ = true, ended_ = false;
    // current_ is what the elements being read are decoded with; defaults_ is what it returns to
    // at each BEGIN PICTURE.
    detail::DecodeState current_, defaults_;
    std::string params_;
    // Binary: the contents of a METAFILE DEFAULTS REPLACEMENT being handed out.
    std::string defaultsBytes_;
    // Views defaultsBytes_, which must not change while this reader exists. A non-null pointer
    // also tells nextBinary to read from here before going on with the stream.
    std::unique_ptr<InMemory> defaultsReader_;
    std::uint64_t defaultsOffset_ = 0;
    // Clear text.
    bool inDefaults_ = false;
    // Normally empty between elements; detect() leaves BEGMF here because it has already consumed
    // those letters.
    std::string keyword_;
    std::vector<detail::Token> tokens_;
    std::unordered_map<std::string, int> keywords_;
};

Reader::Reader(ByteStream& stream) : impl_(std::make_unique<Impl>(stream)) {}
Reader::~Reader() = default;

bool Reader::next(Element& element)
{
    // Cleared first so that the caller can tell the two kinds of false apart: an empty error means
    // that END METAFILE was passed, a filled one that reading failed.
    error_.clear();
    return impl_->next(element, error_, encoding_);
}

bool Reader::Impl::detect(std::string& error)
{
    // Clear text may open with blanks and comments; binary opens with the
    // header of BEGIN METAFILE (class 0, id 1).
    const int first = in_.peek();
    // Class 0 and id 1 put only zero bits in the first header byte, since the id's set bit falls
    // in the second. The byte is only peeked at, so nextBinary still finds the whole header.
    if (first == 0) {
        binary_ = true;
        return true;
    }
    std::string ignored;
    if (!skipBlanksAndComments(ignored)) return error = "not a CGM picture: " + ignored, false;
    char word[6] = {};
    for (int i = 0; i < 5; ++i) {
        // At the end of input a zero is stored, which cuts the word short and makes the comparison
        // fail. Upper-casing lets "begmf" pass too.
        const int c = in_.get();
        word[i] = static_cast<char>(std::toupper(c < 0 ? 0 : c));
    }
    if (std::strcmp(word, "BEGMF") != 0) {
        error = in_.failed()
                    ? "cannot read the picture: " + in_.streamError()
                    : "not a CGM picture: it starts with neither a binary nor a clear-text BEGIN METAFILE";
        return false;
    }
    binary_ = false;
    // The keyword is gone from the stream, so it is left for nextClearText, which then goes
    // straight to the tokens.
    keyword_ = "BEGMF";
    return true;
}

bool Reader::Impl::next(Element& e, std::string& error, Encoding& encoding)
{
    // Nothing after END METAFILE is read, so trailing bytes cannot cause an error.
    if (ended_) return false;
    if (!detected_) {
        if (!detect(error)) return false;
        detected_ = true;
        encoding = binary_ ? Encoding::Binary : Encoding::ClearText;
    }
    e.clear();
    const bool got = binary_ ? nextBinary(e, error) : nextClearText(e, error);
    if (got && e.code == el::kEndMf) ended_ = true;
    // Done once BEGIN PICTURE itself is decoded and before the next element is, so settings made
    // in one picture do not reach the following one.
    if (got && e.code == el::kBegPic) current_ = defaults_;
    return got;
}

bool Reader::Impl::decode(Element& e, detail::ParameterSource& source)
{
    // An element inside the defaults replacement changes defaults_, which is then copied to
    // current_ so that it takes effect at once. Elsewhere current_ changes, and only a class 1
    // element copies it back to defaults_.
    detail::DecodeState& state = e.inDefaults ? defaults_ : current_;
    const bool ok = detail::decodeElement(e, source, state);
    if (e.inDefaults)
        current_ = defaults_;
    else if (e.elementClass == 1)
        defaults_ = current_; // metafile descriptor settings hold for every picture
    return ok;
}

bool Reader::Impl::nextBinary(Element& e, std::string& error)
{
    // Where an element starts, for messages only (formatted when one is needed).
    const auto where = [](const char* prefix, unsigned long long offset) {
        char text[80];
        std::snprintf(text, sizeof text, "%s%llu", prefix, offset);
        return std::string(text);
    };
    for (;;) {
        std::string why;
        if (defaultsReader_) {
            // Once the replacement's contents are used up, the loop turns back to the stream, just
            // behind the element that held them.
            if (defaultsReader_->atEnd()) {
                defaultsReader_.reset();
                continue;
            }
            const unsigned long long offset = defaultsOffset_ + defaultsReader_->offset();
            // Even Framed::End is an error here, because atEnd() has already ruled out a clean
            // end.
            if (frameBinary(*defaultsReader_, e.elementClass, e.id, params_, why) != Framed::Element)
                return error = "damaged element " + where("in the metafile defaults at byte ", offset) +
                               ": " + why,
                       false;
            e.code = elementCode(e.elementClass, e.id);
            // Accepting a nested one would replace defaultsBytes_ while the reader still views it.
            if (e.code == el::kMfDefaults)
                return error =
                           "metafile defaults nested " + where("in the metafile defaults at byte ", offset),
                       false;
            e.inDefaults = true;
            e.offset = offset;
        } else {
            // Noted before framing, which moves the position past the element.
            const std::uint64_t offset = in_.offset();
            const Framed framed = frameBinary(in_, e.elementClass, e.id, params_, why);
            // Comes before the framing result is looked at, since a read error also shows up as an
            // early end or a cut-off element and would be reported as damage.
            if (in_.failed()) return error = "cannot read the picture: " + in_.streamError(), false;
            if (framed == Framed::End) return error = "the picture ends without END METAFILE", false;
            e.code = elementCode(e.elementClass, e.id);
            if (framed == Framed::Damaged)
                return error = "damaged element " + keywordOf(e.elementClass, e.id) + " " +
                               where("at byte ", offset) + ": " + why,
                       false;
            e.offset = offset;
            if (e.code == el::kMfDefaults) {
                // The swap keeps the contents without copying them and frees params_, which is
                // overwritten for every element framed from them. The replacement itself is not
                // returned; the caller sees the elements within it, marked inDefaults.
                defaultsBytes_.swap(params_);
                defaultsReader_ = std::make_unique<InMemory>(defaultsBytes_);
                defaultsOffset_ = offset;
                continue;
            }
        }
        // The settings chosen here must be the ones decode() chooses, or values would be read with
        // one set of precisions while another is updated.
        detail::BinaryParameters source(params_, e.inDefaults ? defaults_ : current_);
        if (decode(e, source)) return true;
        error = "damaged element " + keywordOf(e.elementClass, e.id) + " " +
                where(e.inDefaults ? "in the metafile defaults at byte " : "at byte ", e.offset);
        return false;
    }
}

bool Reader::Impl::skipBlanksAndComments(std::string& error)
{
    for (;;) {
        // A comma separates like a blank, and a comment runs from one % to the next. The end of
        // input outside a comment is not an error here; callers find it with their next peek.
        const int c = in_.peek();
        if (c == '%') {
            in_.get();
            int d;
            while ((d = in_.get()) != '%')
                if (d < 0) return error = "a comment runs to the end of the picture", false;
        } else if (c >= 0 && (std::isspace(c) || c == ',')) {
            in_.get();
        } else {
            return true;
        }
    }
}

bool Reader::Impl::readTokens(std::string& error)
{
    tokens_.clear();
    std::size_t bytes = 0;
    for (;;) {
        if (!skipBlanksAndComments(error)) return false;
        int c = in_.peek();
        if (c < 0) return error = "the picture ends inside element " + keyword_, false;
        // Either character ends the element and is consumed, so the next keyword search starts
        // behind it.
        if (c == ';' || c == '/') {
            in_.get();
            return true;
        }
        // Parentheses only group, so "(1,2)" yields the same two tokens as "1 2".
        if (c == '(' || c == ')') {
            in_.get();
            continue;
        }
        detail::Token token;
        if (c == '"' || c == '\'') {
            const int quote = in_.get();
            token.quoted = true;
            for (;;) {
                const int d = in_.get();
                if (d < 0) return error = "a string of element " + keyword_ + " runs to the end", false;
                if (d == quote) {
                    // A doubled quote stands for one quote within the string: 'it''s' becomes
                    // it's. A single one closes it.
                    if (in_.peek() != quote) break;
                    in_.get();
                }
                token.text += static_cast<char>(d);
            }
        } else {
            // The word stops before its delimiter and leaves it in the stream, so a terminator
            // right behind a number, as in "5;", is seen by the next round.
            while (c >= 0 && !std::isspace(c) && c != ',' && c != ';' && c != '/' && c != '%' && c != '"' &&
                   c != '\'' && c != '(' && c != ')') {
                token.text += static_cast<char>(in_.get());
                c = in_.peek();
            }
        }
        // The extra 8 for each token makes many empty or tiny ones count too; otherwise a run of
        // empty strings would never reach the limit.
        bytes += token.text.size() + 8;
        if (bytes > kLongestElement) return error = "element " + keyword_ + " is longer than 64 MiB", false;
        tokens_.push_back(std::move(token));
    }
}

bool Reader::Impl::nextClearText(Element& e, std::string& error)
{
    for (;;) {
        std::uint64_t line = in_.line();
        if (keyword_.empty()) {
            if (!skipBlanksAndComments(error)) return false;
            // Taken again after the blanks and comments, so that messages name the line of the
            // keyword and not the one where the last element ended.
            line = in_.line();
            if (in_.peek() < 0) {
                if (in_.failed()) return error = "cannot read the picture: " + in_.streamError(), false;
                return error = "the picture ends without ENDMF", false;
            }
            while (isKeywordChar(in_.peek())) keyword_ += static_cast<char>(std::toupper(in_.get()));
            if (keyword_.empty()) {
                char text[80];
                std::snprintf(text, sizeof text, "line %llu: an element keyword was expected",
                              static_cast<unsigned long long>(line));
                return error = text, false;
            }
        }
        // Runs while keyword_ is still set, because its messages name the element.
        if (!readTokens(error)) return false;
        const std::string keyword = std::move(keyword_);
        // A moved-from string may hold anything, and a leftover would be taken for the next
        // keyword.
        keyword_.clear();
        // In clear text the defaults are bracketed by two keywords rather than held in one
        // element. They only switch the flag for the elements between them and are not returned.
        if (keyword == "BEGMFDEFAULTS" || keyword == "ENDMFDEFAULTS") {
            inDefaults_ = keyword == "BEGMFDEFAULTS";
            continue;
        }
        const auto found = keywords_.find(keyword);
        e.offset = line;
        e.inDefaults = inDefaults_;
        // An unknown keyword is no failure: its tokens are already consumed, so it is returned
        // with known false and reading can go on.
        if (found == keywords_.end()) {
            e.elementClass = -1;
            e.id = 0;
            e.code = -1;
            e.known = false;
            return true;
        }
        e.code = found->second;
        // Splits the code back into its parts, with the id in the low 7 bits: 513 gives class 4
        // and id 1.
        e.elementClass = e.code / 128;
        e.id = e.code % 128;
        detail::ClearTextParameters source(tokens_);
        if (decode(e, source)) return true;
        char where[48];
        std::snprintf(where, sizeof where, " at line %llu", static_cast<unsigned long long>(line));
        error = "damaged element " + keyword + where;
        return false;
    }
}

} // namespace viewer
