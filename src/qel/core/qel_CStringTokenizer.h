// qel_CStringTokenizer: splitting a text into items at a set of delimiter characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Walks the items of UTF-8 texts. Every character of the delimiter string is a delimiter
// (a multi-byte character counts as one delimiter, never its bytes). The tokenizer keeps a
// view of the delimiters, not a copy: they must outlive it. Any thread, with its own
// tokenizer and functors.
class qel_CStringTokenizer {
public:
    // Called once per item with the item's byte position and byte length in the text (both
    // on character boundaries); answering false stops the walk.
    class FDoForToken {
    public:
        virtual ~FDoForToken() = default;
        virtual bool operator()(std::string_view text, size_t start, size_t length) = 0;
    };

    // Adds 1 to the counter per item.
    class FCountItems : public FDoForToken {
    public:
        explicit FCountItems(int32_t& counter) : mCounter(counter) {}
        bool operator()(std::string_view text, size_t start, size_t length) override;

    private:
        int32_t& mCounter;
    };

    // Copies the item with index n (from 0) into the output and stops there.
    class FNthItem : public FDoForToken {
    public:
        FNthItem(int32_t n, std::string& out) : mWanted(n), mOut(out) {}
        bool operator()(std::string_view text, size_t start, size_t length) override;

    private:
        int32_t mWanted;
        std::string& mOut;
        int32_t mCounter = 0;
    };

    // Whether an item equals the target in the user's collation, ignoring case.
    struct FCaseInsensitiveMatch {
        bool operator()(std::string_view item, std::string_view target) const;
    };

    // Adds 1 to the counter for each item that Match finds equal to the target.
    template <typename Match>
    class FCountMatches : public FDoForToken {
    public:
        FCountMatches(std::string_view target, int32_t& counter) : mTarget(target), mCounter(counter) {}
        bool operator()(std::string_view text, size_t start, size_t length) override
        {
            if (Match()(text.substr(start, length), mTarget))
                ++mCounter;
            return true;
        }

    private:
        std::string_view mTarget;
        int32_t& mCounter;
    };

    explicit qel_CStringTokenizer(std::string_view delimiters) : mDelimiters(delimiters) {}

    // The maximal runs of non-delimiters, first to last: runs of delimiters make one break,
    // leading and trailing delimiters make no items, an empty text none at all.
    void ForEachToken(std::string_view text, FDoForToken& functor) const;
    // Every delimiter ends an item, so adjacent delimiters make empty items: n delimiters
    // make n + 1 items, an empty text one empty item. First to last.
    void ForEachField(std::string_view text, FDoForToken& functor) const;
    // The items of ForEachField, last to first.
    void ForEachFieldFromEnd(std::string_view text, FDoForToken& functor) const;

private:
    // The byte length of the delimiter that starts at pos, or 0 when the character there is
    // not a delimiter.
    size_t DelimiterLengthAt(std::string_view text, size_t pos) const;

    std::string_view mDelimiters;
};
