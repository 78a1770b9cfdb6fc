// vl_CGlobalNameNugget: the run of a control text that shows the name of a document's
// global value (a slider's or meter's) and renames it in place; vl_CGlobalNameNuggetState,
// the name it had, for undo.
#pragma once

#include "qel_CColor.h"
#include "qel_CTextNugget.h"
#include "qel_MNotifier.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>
#include <optional>

class vl_CGlobalValueScope;
class vl_COperand;

// Shows the operand's name (not owned; may be null) in a brownish red, editable. A typed
// name is checked before it is taken: it must be a legal name (letters, digits and
// underscores, starting with a letter: text resource 21511 otherwise, the corrected name
// shown, so that committing again takes it; an empty or wholly illegal name shows the old
// one) and no other global value of the scope may bear it (text resource 21510, the old
// name shown again). It follows the operand's renames ('NVnc') and death (-102: the
// operand is dropped and "<>" shown), posting 'NUcO' after each.
//
// The scope is the one the program-wide table holds under the scope key (a document's
// owner id), looked up when a name is checked. Streamed as the layer 'GNNg': the operand's
// name as a string, or an empty layer without an operand. A nugget read from a stream only
// keeps the name until AttachToScope binds it to the value of that name. Main thread only.
class vl_CGlobalNameNugget : public qel_CTextNugget, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("GNNg");
    static constexpr int32_t kIllegalNameText = 21511;
    static constexpr int32_t kNameTakenText = vl_UResourceIDs::kNameTakenText;
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    // Replaces a pending name by the one read; the operand is bound only by AttachToScope.
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const;

    // No operand, no scope (the archiver's form).
    vl_CGlobalNameNugget();
    vl_CGlobalNameNugget(vl_COperand* operand, uint32_t scopeKey);
    ~vl_CGlobalNameNugget() override;

    qel_FourCC GetArchiveID() const override { return kClassID; }
    vl_COperand* GetOperand() const { return mOperand; }
    uint32_t GetScopeKey() const { return mScopeKey; }
    // The name read from a stream and not yet bound; none otherwise.
    const std::optional<qel_CString>& GetPendingName() const { return mPendingName; }

    // Keeps the key; a nugget without operand that holds a pending name binds to the value
    // of exactly that name in the key's scope (none when nothing bears it) and drops it.
    void AttachToScope(uint32_t scopeKey);
    // Stops following the old operand, follows the new one (null: none) and shows its name.
    void SetOperand(vl_COperand* operand);

    // The operand's name, when there is an operand.
    void UpdateText() override;
    // Renames the operand to the text.
    void ApplyText() override;
    bool Validate(qel_CString& message) override;
    std::unique_ptr<qel_CNuggetState> CreateState() const override;
    qel_CColor GetTextColor() const override;
    void ReceiveNotification(qel_CNotification& notification) override;

    static constexpr qel_CColor kNameColor = qel_CColor::From8Bit(153, 102, 102);

private:
    vl_CGlobalValueScope* GetScope() const;

    vl_COperand* mOperand = nullptr;
    uint32_t mScopeKey = 0;
    std::optional<qel_CString> mPendingName;
};

// The operand's name when the state was made; Restore gives it back through SetName.
class vl_CGlobalNameNuggetState : public qel_CNuggetState {
public:
    explicit vl_CGlobalNameNuggetState(const vl_CGlobalNameNugget& nugget);
    void Restore() override;
    void SetNugget(qel_CTextNugget* nugget) override;

private:
    vl_CGlobalNameNugget* mNugget;
    qel_CString mName;
};

// Registers the class node and the archiver's creator of 'GNNg'.
void vl_RegisterGlobalNameNugget();
