// vl_MEEntryPoints: how the program uses the formula engine: opening and closing
// expressions, key presses, typed text, the clipboard text and the name registry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct MEExpression;
struct MENode;

// Modifier bits of key presses (on Linux Ctrl plays Command, Alt Option, Meta Control).
enum MEModifier : int32_t {
    kMEModCommand = 1,
    kMEModShift = 2,
    kMEModOption = 8,
    kMEModControl = 16
};

// Key characters that are no text: the arrows, Home, Tab, Backspace, Escape and Delete.
enum MEKeyChar : char32_t {
    kMEKeyHome = 1, kMEKeyBackspace = 8, kMEKeyTab = 9, kMEKeyEscape = 27, kMEKeyLeft = 28,
    kMEKeyRight = 29, kMEKeyUp = 30, kMEKeyDown = 31, kMEKeyDelete = 127
};

// The letter that, with Command, Shift and Option, switches expert keys on and off (the
// second key table, which holds the algebra commands' keys).
constexpr char32_t kMEExpertToggleKey = U'M';

// Sets the engine up (record pools, number constants); the first expression does it too.
void MEInitEngine();

// A new expression holding one selected prompt, made current and laid out, with the
// client's values and view rectangle. The caller owns it (MECloseExpression).
MEExpression* MEOpenExpression(int32_t clientValue1, int32_t clientValue2, int16_t top, int16_t left,
    int16_t bottom, int16_t right);
void MECloseExpression(MEExpression* expr);
// A new expression holding a copy of expr's tree, with its sizes and wrap width (not made
// current, not laid out).
MEExpression* MEDuplicateExpression(const MEExpression* expr);

// Drawing, on the installed port (vl_MEPrimitives.h), of the current expression, which must
// be laid out (vl_MELayout.h).
// The draw pass over the whole tree.
void MEDrawExpression();
// Clips to the expression's view rectangle, erases it, draws the expression and its
// highlight (when the selection has one), and restores the clip.
void MERedrawExpression();
// While the current expression is active and its selection is a caret (or an empty text
// range, or a selected prompt while prompts show the caret): draws the caret line in
// exclusive-or and flips the caret-visible flag.
void METoggleCaret();
// Toggles the caret of expr when it is current and more than the caret time (30 ticks) has
// passed since its last blink.
void MEBlinkCaret(MEExpression* expr);
constexpr uint32_t kMECaretTicks = 30;

// The command code of a key press for the current expression's selection, or 0 when the
// key does nothing. In expert mode the second key table is searched first. Letters, digits
// and the other name characters are typed as text unless Control or Command is held.
int32_t MEMapKey(char32_t character, int32_t modifiers);
// Maps the key and dispatches its code; answers the code (0 when the key does nothing).
int32_t MEHandleKey(char32_t character, int32_t modifiers);
bool MEIsExpertKeys();
// Switches the expert keys (and expert mode) on or off, as the toggle key does.
void MESetExpertKeys(bool on);

// Types a UTF-8 text into the current expression, one character at a time as unmodified
// key presses; character 11 moves the caret right (command 5635). Then registers the tree's
// names with the client (MERegisterNames). Answers the number of characters that no key
// mapping accepted. Ill-formed UTF-8 bytes are typed as U+FFFD.
int32_t METypeText(std::string_view text);
// METypeText with the client's classic punctuation on ("." and "," typed as such whatever
// the locale), restored afterwards.
int32_t METypeTextClassic(std::string_view text);

// Calls the client's FindOrAddName for every unquoted name of the tree, in post-order.
void MERegisterNames(const MENode* root);
// Replaces the text of every unquoted name equal to oldName (whole, case-sensitive).
void MERenameNames(MENode* root, std::string_view oldName, std::string_view newName);

// Reads a formula text into the engine clipboard; a text that does not read (or nests
// beyond the text limits) leaves the clipboard empty.
void MESetClipboardText(std::string_view text);
// The formula text of the clipboard tree, or of the current node when the clipboard holds
// none.
std::string MEGetClipboardText();
// Frees the clipboard tree and the undo snapshot.
void MEClearEngineBuffers();
bool MEHasCopyableSelection();
bool MECanUndo();
// Whether a char node with that code lies in the subtree.
bool MESubtreeHasChar(const MENode* node, int32_t code);
