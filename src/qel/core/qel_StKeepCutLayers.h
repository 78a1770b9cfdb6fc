// qel_StKeepCutLayers: while it lives, layered objects read on this thread keep what a
// layer cut short holds (a file that ends inside an object).
#pragma once

// Without it, a layer whose length claims more bytes than the stream has left is refused
// as a format error before anything of it is read (qel_MStreamable::Read), which is what
// readers of single objects (the clipboard, drags) want. A reader of a whole document
// opens one around its read: such a layer is then read with the bytes there are, as a
// layer written short, the layers after it as empty, and the stream is marked cut
// (qel_CReadStream::IsCut), so that the document keeps what was read and reports a
// partial read. Scopes nest. Main thread, or the thread that reads.
class qel_StKeepCutLayers {
public:
    qel_StKeepCutLayers();
    ~qel_StKeepCutLayers();
    qel_StKeepCutLayers(const qel_StKeepCutLayers&) = delete;
    qel_StKeepCutLayers& operator=(const qel_StKeepCutLayers&) = delete;

    // A scope is open on this thread.
    static bool IsOpen();
};
