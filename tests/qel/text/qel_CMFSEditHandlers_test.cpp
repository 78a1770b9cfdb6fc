/*
 * Runs a table of keys and modifiers through MapMFSVirtualKey and compares the action that comes
 * back. An action may carry a code for the edit session, end the editing, swallow the key or leave
 * it unhandled.
 */
#include "qel_CMFSEditHandlers.h"

#include "qel_CMFSEditSession.h"
#include "qel_CSystemEvent.h"

#include <gtest/gtest.h>

namespace {

TEST(QelMFSEditKeyHandler, MapsKeysToSessionCodes)
{
    // Each row: a key, its modifiers, and what it does.
    struct Row {
        // Across the rows, 0x0200 turns on extend, 0x0800 turns an arrow into a move by words, and
        // 0x0A00 does both. Backspace with 0x0100 is left unhandled.
        uint8_t key;
        uint16_t modifiers;
        qel_SMFSKeyAction::EKind kind;
        int32_t code;
        // Set for the keys that change the text, new line and the two deletes, and clear for those
        // that only move.
        bool typing;
        bool extend;
    } rows[] = {
        {kKeyReturn, 0, qel_SMFSKeyAction::kSessionKey, kMFSKeyNewLine, true, false},
        {kKeyEnter, 0x0200, qel_SMFSKeyAction::kSessionKey, kMFSKeyNewLine, true, true},
        {kKeyBackspace, 0, qel_SMFSKeyAction::kSessionKey, kMFSKeyDeleteBackward, true, false},
        {kKeyBackspace, 0x0100, qel_SMFSKeyAction::kNotHandled, 0, false, false},
        {kKeyForwardDelete, 0, qel_SMFSKeyAction::kSessionKey, kMFSKeyDeleteForward, true, false},
        {kKeyLeftArrow, 0, qel_SMFSKeyAction::kSessionKey, kMFSKeyLeft, false, false},
        {kKeyLeftArrow, 0x0800, qel_SMFSKeyAction::kSessionKey, kMFSKeyWordLeft, false, false},
        {kKeyRightArrow, 0x0A00, qel_SMFSKeyAction::kSessionKey, kMFSKeyWordRight, false, true},
        {kKeyUpArrow, 0, qel_SMFSKeyAction::kSessionKey, kMFSKeyUp, false, false},
        {kKeyDownArrow, 0, qel_SMFSKeyAction::kSessionKey, kMFSKeyDown, false, false},
        {kKeyHome, 0, qel_SMFSKeyAction::kSessionKey, kMFSKeyHome, false, false},
        {kKeyEnd, 0, qel_SMFSKeyAction::kSessionKey, kMFSKeyEnd, false, false},
        {kKeyTab, 0, qel_SMFSKeyAction::kHandledOnly, 0, false, false},
        {kKeyEscape, 0, qel_SMFSKeyAction::kEndEditing, 0, false, false},
        {kKeyPageDown, 0, qel_SMFSKeyAction::kNotHandled, 0, false, false},
    };
    for (const Row& row : rows) {
        // The cast prints the key as a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << int(row.key) << " " << row.modifiers);
        const qel_SMFSKeyAction action = MapMFSVirtualKey(row.key, row.modifiers);
        EXPECT_EQ(action.kind, row.kind);
        // For other kinds the code and flags in the table are fillers and are not compared, so a
        // change there goes unnoticed.
        if (row.kind == qel_SMFSKeyAction::kSessionKey) {
            EXPECT_EQ(action.code, row.code);
            EXPECT_EQ(action.startsTyping, row.typing);
            EXPECT_EQ(action.extend, row.extend);
        }
    }
}

} // namespace
