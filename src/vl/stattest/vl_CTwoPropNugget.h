// vl_CTwoPropNugget and its two choice nuggets: the runs of a two-proportion result text
// that show the populations and the success categories and switch between reading two
// attributes and reading one grouped by the other.
#pragma once

#include "vl_COperandChoiceNugget.h"

class vl_CTwoPropStats;

// Shows a text operand of a two-proportion statistics object (a population or a success
// category; not owned, nor is the statistics object, which is forgotten with the operand
// since both belong to one test). Choices are offered whenever both attributes are on the
// test, whatever the edit state; without them the text is typed and stored as it is. The
// undo state saves all four operands of the statistics object, since one pick may rewrite
// them all. The 'Ppgc' layer is empty, and the 'OpCh' layer's integer is not taken into the
// text operand when read. The archiver's creators make nuggets without statistics object,
// for population 1. Main thread.
class vl_CTwoPropNugget : public vl_COperandChoiceNugget {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Ppgc");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    vl_CTwoPropNugget() = default;
    // Made editable.
    vl_CTwoPropNugget(vl_COperand* operand, vl_CTwoPropStats* stats, bool first);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    vl_CTwoPropStats* GetStats() const { return mStats; }
    bool IsFirst() const { return mFirst; }
    // Both attributes are on the test.
    bool IsChoiceAvailable() const;
    bool HasChoices() const override { return IsChoiceAvailable(); }
    void UpdateText() override;
    // The operand takes the text as a text value.
    void ApplyText() override;
    std::unique_ptr<qel_CNuggetState> CreateState() const override;
    void ReceiveNotification(qel_CNotification& notification) override;

protected:
    void TakeStoredIndex(int32_t) override {}
    // The text is the operand's (or there is no operand).
    bool ShowsOperandText() const;

private:
    vl_CTwoPropStats* mStats = nullptr;
    bool mFirst = true;
};

// The success category of population 1 (first) or 2: chosen among the categories of A, or of
// B for population 2 of two attributes. 'GpCh', empty layer, written below 'OpCh' directly.
class vl_CGroupChoiceNugget : public vl_CTwoPropNugget {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("GpCh");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    vl_CGroupChoiceNugget() = default;
    // On category 1 (first) or category 2 of the statistics object.
    vl_CGroupChoiceNugget(vl_CTwoPropStats& stats, bool first);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    void GetChoices(std::vector<qel_CString>& choices) const override;
};

// Population 1 (first) or 2: the entries are the two attributes, then A grouped by each of
// B's categories. Picking an entry rewrites both populations; a text that is no entry is
// read as two attributes, unless it is the text the population already has. Without both attributes the text is stored as typed. 'PpCh',
// empty layer, written below 'OpCh' directly.
class vl_CPopulationChoiceNugget : public vl_CTwoPropNugget {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("PpCh");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    vl_CPopulationChoiceNugget() = default;
    // On population 1 (first) or population 2 of the statistics object.
    vl_CPopulationChoiceNugget(vl_CTwoPropStats& stats, bool first);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    void GetChoices(std::vector<qel_CString>& choices) const override;
    void ApplyText() override;
};
