// vl_CScramblerModel: the origin of a scrambled copy, a copy of the source collection in
// which the values of one attribute are shuffled among the cases.
#pragma once

#include "vl_CSimulationModel.h"

#include <cstdint>
#include <memory>

class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CHomoCaseArray;
class vl_CScramblerSpec;

// A simulation model with scrambler settings naming the attribute to shuffle. A run always
// rebuilds the whole copy and never animates; the count and the stop rule are not used.
// The attribute is chosen when the model is made (the source's first scramblable one) and
// again whenever the source's attributes change and the named one is gone or no longer
// scramblable; a source attribute that gets a new name becomes the scrambled one. The
// other attributes keep their values case by case.
//
// Notifications: on the destination one change batch in which the old cases go ('Ccrm')
// and the scrambled copies come ('Ccin'; with composite attributes, which are copied case
// by case and scrambled in place, 'Ccvl' over all cases follows); on the model 'SMat' when the source's attributes changed (the panel refills its
// menu) and 'Cnnc' after the source was renamed. Main thread.
//
// Streamed after 'SImd' with an empty 'SIsc' layer.
class vl_CScramblerModel final : public vl_CSimulationModel {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SIsc");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CScramblerModel, vl_CSimulationModel>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* context);

    static constexpr uint32_t kScrambledAttributeChanged = qel_FourChar("SMat");
    static constexpr int16_t kFullIcon = 312;
    static constexpr int16_t kEmptyIcon = 311;
    static constexpr int16_t kCaseIcon = 313;

    explicit vl_CScramblerModel(vl_CCaseDataNode* destination = nullptr);

    qel_FourCC GetClassID() const override { return kClassID; }
    int16_t GetFullIconID() const override { return kFullIcon; }
    int16_t GetEmptyIconID() const override { return kEmptyIcon; }
    int16_t GetDefaultCaseIconID() const override { return kCaseIcon; }
    // "Scramble Attribute Values Again".
    void GetActionTitle(qel_CString& text) const override;
    // "Scrambled <source>".
    bool GetTitle(qel_CString& name) const override;
    bool GetTitleFrom(const qel_CString& sourceName, qel_CString& name) const override;
    // "Scramble".
    void GetPanelTitle(int32_t panel, qel_CString& title) const override;
    // Null: scrambling is never animated.
    std::unique_ptr<vl_MSimulationAnimController> MakeAnimController() override { return nullptr; }
    // The derived origin's handling (which may run the scramble); then the source's
    // renames and structure changes as described above.
    void ReceiveNotification(qel_CNotification& notification) override;

    // The settings' attribute name, without notification and without a run.
    const qel_CString& GetScrambledAttribute() const;
    void SetScrambledAttribute(const qel_CString& name);
    // Neither composite nor flagged 0x01 (the program's own attributes).
    static bool IsScramblable(const vl_CAttributeReference& attribute);
    // The source's first scramblable attribute, or the empty name.
    void ChooseDefaultAttribute();
    vl_CScramblerSpec& GetScramblerSettings() const;

    // Shuffles the attribute's values over the node's cases, each order equally likely
    // (forward Fisher-Yates with the program's random generator: for i from 0, the value
    // at i trades places with one at a uniform index from i to the end). Nothing for fewer
    // than two cases; a locked collection keeps its values.
    static void ScrambleAttribute(vl_CCaseDataNode& cases, const vl_CAttributeReference& attribute);
    // ScrambleAttribute on a holder of its own (not yet in a collection), swapping the
    // column's stored elements in place: the same permutation from the same draws.
    static void ShuffleColumn(vl_CHomoCaseArray& cases, const vl_CAttributeReference& attribute);

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

protected:
    void Run() override;
    bool FitsSettings(const vl_CSimulationSpec& settings) const override;
    // Keeps the named attribute when the source has it and it is scramblable; otherwise
    // ChooseDefaultAttribute.
    void SourceConnected() override;
};
