// qel_UMFSCodec: the encoded text form of a styled math-text tree, its plain-text form,
// and trees built from plain text.
#pragma once

#include "qel_SMFSNode.h"

#include <cstdint>
#include <string>
#include <string_view>

struct qel_SMFSCodecOptions;

// Encoder flags.
inline constexpr uint16_t kMFSEncodePlain = 1;
inline constexpr uint16_t kMFSEncodeNoStyles = 2;
inline constexpr uint16_t kMFSEncodeFlattenLines = 4;
inline constexpr uint16_t kMFSEncodeChoiceAsSelected = 8;
// Decoder flags.
inline constexpr uint16_t kMFSDecodeKeepWrapWidths = 1;
inline constexpr uint16_t kMFSDecodeIgnoreBreaks = 2;

// Decoder result codes.
enum qel_EMFSDecodeResult : int {
    kMFSDecodeOK = 0,
    kMFSDecodeReplaced = 1, // read, but something unknown was replaced
    kMFSDecodeNoMemory = 2,
    kMFSDecodeSyntax = 3,
};

// Elements nest at most this deep; deeper input is a syntax error, so that no hostile text
// can exhaust the stack of the recursive passes.
inline constexpr int32_t kMFSMaxNesting = 200;

// Hooks and flags of the encoder and the decoder. All may be absent.
struct qel_SMFSCodecOptions {
    // Encoder: font number -> number to write (style field P).
    int32_t (*fontToStored)(int32_t font) = nullptr;
    // Encoder: per-node hook; true when it wrote the node itself (count filled, out may be
    // null for counting).
    bool (*nodeHook)(const qel_SMFSNode* node, std::string* out, int32_t& count, const qel_SMFSCodecOptions* options) = nullptr;
    // Decoder: builds the nodes of an external item's content ('%'); answers a result code.
    int (*externalHook)(std::string_view content, qel_SMFSNode*& tree, const qel_SMFSCodecOptions* options) = nullptr;
    // Decoder: stored number -> font number (style field P).
    int32_t (*storedToFont)(int32_t stored) = nullptr;
    uint16_t flags = 0;
    void* userData = nullptr;
};

// Appends the encoded form (or with kMFSEncodePlain the plain form) of the subtree to out
// when out is given; answers the number of characters. Cannot fail.
int32_t EncodeMFS(const qel_SMFSNode* root, std::string* out, const qel_SMFSCodecOptions* options);
std::string EncodeMFS(const qel_SMFSNode* root, const qel_SMFSCodecOptions* options = nullptr);

struct qel_SMFSDecodeResult {
    qel_SMFSNode* tree = nullptr;
    int code = kMFSDecodeOK;
    // Characters read (the outermost '>' is left in place and not counted).
    size_t consumed = 0;
};
// Reads one element at the start of text. Codes 2 and 3 free everything and give no tree.
qel_SMFSDecodeResult DecodeMFS(std::string_view text, const qel_SMFSCodecOptions* options = nullptr);

// The plain-text form: rows in order, lines separated by CR (a space with flag 4, the
// break character for wrapped lines), fractions "(a/b)", powers "(a^b)", subscripts
// "a[b]", radicals "sqrt(a)", symbols as their Unicode characters.
int32_t WriteMFSPlain(const qel_SMFSNode* root, std::string* out, const qel_SMFSCodecOptions* options);
std::string WriteMFSPlain(const qel_SMFSNode* root, const qel_SMFSCodecOptions* options = nullptr);

// One text run; with line ends and multiLine a lines node (CR LF and LF CR are one end, an
// empty piece an empty slot); without multiLine each line end becomes a space. Null when
// memory runs out.
qel_SMFSNode* TreeFromPlainText(std::string_view text, bool multiLine);
