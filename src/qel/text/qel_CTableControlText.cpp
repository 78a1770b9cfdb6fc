#include "qel_CTableControlText.h"

#include <algorithm>

namespace {

class CMakeTabNuggetFunc : public qel_CTableControlText::CMakeNuggetFunc {
public:
    std::unique_ptr<qel_CTextNugget> Make() const override { return std::make_unique<qel_CTabNugget>(); }
};

class CMakeNewLineNuggetFunc : public qel_CTableControlText::CMakeNuggetFunc {
public:
    std::unique_ptr<qel_CTextNugget> Make() const override { return std::make_unique<qel_CNewLineNugget>(); }
};

bool IsTab(const qel_CTextNugget* nugget)
{
    return dynamic_cast<const qel_CTabNugget*>(nugget) != nullptr;
}

bool IsNewLine(const qel_CTextNugget* nugget)
{
    return dynamic_cast<const qel_CNewLineNugget*>(nugget) != nullptr;
}

} // namespace

qel_CString qel_CTableControlText::GetText()
{
    LayOut();
    return qel_CControlText::GetText();
}

qel_CTextNugget* qel_CTableControlText::GetFirstNugget()
{
    LayOut();
    return qel_CControlText::GetFirstNugget();
}

void qel_CTableControlText::Split(char separator, const CMakeNuggetFunc& make)
{
    auto& nuggets = Nuggets();
    for (auto it = nuggets.begin(); it != nuggets.end();) {
        auto* text = dynamic_cast<qel_CStaticTextNugget*>(it->get());
        if (text == nullptr) {
            ++it;
            continue;
        }
        qel_CString rest = text->GetText();
        size_t at;
        while ((at = rest.find(separator)) != qel_CString::npos) {
            if (at > 0)
                InsertQuietly(text, std::make_unique<qel_CStaticTextNugget>(qel_CString(rest.substr(0, at))));
            InsertQuietly(text, make.Make());
            rest = qel_CString(rest.substr(at + 1));
        }
        text->SetText(rest);
        ++it;
        if (rest.empty())
            TakeNugget(text);
    }
}

void qel_CTableControlText::LayOut()
{
    if (mLaidOut)
        return;
    mBlocks.clear();
    Split('\t', CMakeTabNuggetFunc());
    Split('\r', CMakeNewLineNuggetFunc());

    std::vector<qel_CTextNugget*> list;
    for (auto& nugget : Nuggets())
        list.push_back(nugget.get());
    const auto count = static_cast<int32_t>(list.size());
    int32_t search = 0;
    while (search < count) {
        int32_t tab = search;
        while (tab < count && !IsTab(list[static_cast<size_t>(tab)]))
            ++tab;
        if (tab == count)
            break;
        int32_t first = tab;
        while (first > search && !IsNewLine(list[static_cast<size_t>(first) - 1]))
            --first;
        // Take lines while each holds a tab before its line end.
        int32_t end = first;
        for (;;) {
            int32_t lineEnd = end;
            bool hasTab = false;
            while (lineEnd < count && !IsNewLine(list[static_cast<size_t>(lineEnd)])) {
                hasTab = hasTab || IsTab(list[static_cast<size_t>(lineEnd)]);
                ++lineEnd;
            }
            if (!hasTab)
                break;
            end = lineEnd < count ? lineEnd + 1 : lineEnd;
            if (end >= count)
                break;
        }
        mBlocks.emplace_back(first, end);
        LayOutBlock(list, first, end);
        search = end;
    }
    mLaidOut = true;
    Notify(kControlTextTablesLaidOut);
}

void qel_CTableControlText::LayOutBlock(const std::vector<qel_CTextNugget*>& list, int32_t first, int32_t end)
{
    // Each line as its cells: (length, the tab that ends the cell or null).
    struct SCell {
        int32_t length = 0;
        qel_CTabNugget* tab = nullptr;
    };
    std::vector<std::vector<SCell>> lines(1);
    for (int32_t i = first; i < end; ++i) {
        qel_CTextNugget* nugget = list[static_cast<size_t>(i)];
        if (lines.back().empty())
            lines.back().emplace_back();
        if (auto* tab = dynamic_cast<qel_CTabNugget*>(nugget)) {
            lines.back().back().tab = tab;
            lines.back().emplace_back();
        } else if (IsNewLine(nugget)) {
            lines.emplace_back();
        } else {
            lines.back().back().length += nugget->GetDisplayLength();
        }
    }
    std::vector<int32_t> widths;
    for (const auto& line : lines)
        for (size_t c = 0; c < line.size(); ++c) {
            if (widths.size() <= c)
                widths.push_back(0);
            widths[c] = std::max(widths[c], line[c].length);
        }
    for (int32_t& width : widths)
        width = std::min(width, kMaxColumnWidth);
    for (const auto& line : lines)
        for (size_t c = 0; c < line.size(); ++c)
            if (line[c].tab != nullptr)
                line[c].tab->SetWidth(widths[c] - line[c].length + 2);
}

bool qel_CTableControlText::IsInTable(const qel_CTextNugget* nugget) const
{
    const int32_t index = GetNuggetIndex(nugget);
    return index >= 0 && std::any_of(mBlocks.begin(), mBlocks.end(), [index](const auto& block) {
               return block.first <= index && index < block.second;
           });
}
