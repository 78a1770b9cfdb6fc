/*
 * Draws shapes into a small bitmap in memory and compares the result with a picture in text, one
 * character per pixel and one line per row. The fixture links bitmap, canvas and context, so a
 * shape drawn on the context ends up in the bitmap that Rows reads back. The tests cover frames
 * and fills of each kind of shape, centred symbols that are moved and resized, and the stacking
 * order in a list.
 */
#include "qel_CBoundedShape.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPolygonShape.h"
#include "qel_CShapeListShape.h"
#include "qel_StandardColors.h"
#include "qel_MemoryDrawingTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first colour is the one a fill shows; white is the background colour.
const qel_CPenColors kRedPaint{RedColor, StdWhiteColor, kTransferCopy};
const qel_CPenColors kBluePaint{BlueColor, StdWhiteColor, kTransferCopy};

// A white 12 x 8 bitmap with a context on it.
class QelShapeDrawing : public CDrawingTest {
protected:
    QelShapeDrawing() : mBitmap(qel_CRect(0, 0, 12, 8), 32), mCanvas(mBitmap), mContext(mCanvas) {}

    std::string Rows() const { return Picture(mBitmap.GetPort(), PixelRect(0, 0, 12, 8)); }
    // Drawing adds to what is already there, so a test that draws several separate pictures has to
    // clear the bitmap between them.
    void Erase() { mBitmap.GetPort().EraseAll(StdWhiteColor); }

    // The order of these three members matters: members are constructed in the order of
    // declaration, and the canvas needs the bitmap just as the context needs the canvas.
    qel_COffscreenBitmap mBitmap;
    qel_CDeviceBitmapCanvas mCanvas;
    qel_CGraphicsContext mContext;
};

} // namespace

// Each kind drawn with each flag: frames inside the rectangle, fills in the pen colours'
// foreground, and both: the fill in the pen colours, the frame in the pen's colour.
TEST_F(QelShapeDrawing, EachKindDrawsItsFlags)
{
    qel_CPen bluePen;
    bluePen.colour = BlueColor;
    struct SRow {
        const char* name;
        // Makes the shape only when its row runs, so that rows with different shape classes fit
        // into one table.
        std::function<std::unique_ptr<qel_CShape>()> make;
        const char* expected;
    };
    // The number after the geometry is the flag set: 1 frames, 2 fills, 3 does both and 0 does
    // neither. The rectangle (1, 1, 6, 5) covers columns 1 to 5 and rows 1 to 4, as its right and
    // bottom sides are exclusive. With both flags the blue frame must stay visible on top of the
    // red fill.
    const SRow rows[] = {
        {"framed rectangle",
         [] { return std::make_unique<qel_CRectangleShape>(qel_CRect(1, 1, 6, 5), 1, PlainPenColors, StandardPen, 0); },
         "............\n.#####......\n.#...#......\n.#...#......\n.#####......\n............\n............\n............\n"},
        {"filled red rectangle",
         [] { return std::make_unique<qel_CRectangleShape>(qel_CRect(1, 1, 6, 5), 2, kRedPaint, StandardPen, 0); },
         "............\n.rrrrr......\n.rrrrr......\n.rrrrr......\n.rrrrr......\n............\n............\n............\n"},
        {"red fill with a blue frame",
         [&] { return std::make_unique<qel_CRectangleShape>(qel_CRect(1, 1, 6, 5), 3, kRedPaint, bluePen, 0); },
         "............\n.bbbbb......\n.brrrb......\n.brrrb......\n.bbbbb......\n............\n............\n............\n"},
        {"framed oval",
         [] { return std::make_unique<qel_COvalShape>(qel_CRect(0, 0, 8, 8), 1, PlainPenColors, StandardPen, 0); },
         "..####......\n.#....#.....\n#......#....\n#......#....\n#......#....\n#......#....\n.#....#.....\n..####......\n"},
        {"filled triangle",
         [] {
             // Pixels centred on the slanted edge stay unpainted: in the top row the centre (7.5,
             // 0.5) lies exactly on it, so 7 pixels are filled and not 8. Each row below has one
             // fewer.
             return std::make_unique<qel_CPolygonShape>(std::vector<qel_CPoint>{{0, 0}, {8, 0}, {0, 8}}, 2, kBluePaint,
                                                        StandardPen, 0);
         },
         "bbbbbbb.....\nbbbbbb......\nbbbbb.......\nbbbb........\nbbb.........\nbb..........\nb...........\n............\n"},
        {"framed polygon outline is closed",
         [] {
             // Unlike the framed rectangle, the outline includes the pixels at its far points, so
             // it covers columns 1 to 6 and rows 1 to 5. The last point is not repeated in the
             // list; the side back to the first must be drawn anyway.
             return std::make_unique<qel_CPolygonShape>(std::vector<qel_CPoint>{{1, 1}, {6, 1}, {6, 5}, {1, 5}}, 1,
                                                        PlainPenColors, StandardPen, 0);
         },
         "............\n.######.....\n.#....#.....\n.#....#.....\n.#....#.....\n.######.....\n............\n............\n"},
        {"single-point polygon is a dot",
         [] {
             return std::make_unique<qel_CPolygonShape>(std::vector<qel_CPoint>{{4, 3}}, 1, PlainPenColors, StandardPen, 0);
         },
         "............\n............\n............\n....#.......\n............\n............\n............\n............\n"},
        {"flags 0 draw nothing",
         [] { return std::make_unique<qel_CRectangleShape>(qel_CRect(1, 1, 6, 5), 0, PlainPenColors, StandardPen, 0); },
         "............\n............\n............\n............\n............\n............\n............\n............\n"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Erase();
        row.make()->Draw(mContext);
        EXPECT_EQ(Rows(), row.expected);
    }
}

// A centred symbol is a whole number of pixels, symmetric about its anchor's pixel, and
// a plot moves and resizes the one shape for each point.
TEST_F(QelShapeDrawing, CentredSymbolsFollowTheirAnchorAndDiameter)
{
    // Centred alignment makes MoveTo set the middle instead of the top-left corner: size 3 at (2,
    // 2) covers pixels 1 to 3 on both axes.
    qel_CRectangleShape symbol(qel_CRect(0, 0, 3, 3), 2, PlainPenColors, StandardPen, kShapeAlignCentered);
    symbol.MoveTo(2, 2);
    symbol.Draw(mContext);
    symbol.SetDiameter(5);
    // The anchor counts as the pixel it lies in, here (8, 4), with two pixels on each side:
    // columns 6 to 10 and rows 2 to 6. Rounding 4.6 to 5 would shift the symbol down by a row. The
    // first symbol stays in the picture because nothing is erased between the draws.
    symbol.MoveTo(8.4, 4.6);
    symbol.Draw(mContext);
    EXPECT_EQ(Rows(), "............\n"
                      ".###........\n"
                      ".###..#####.\n"
                      ".###..#####.\n"
                      "......#####.\n"
                      "......#####.\n"
                      "......#####.\n"
                      "............\n");
}

// The list draws its last member first, so its first member ends on top.
TEST_F(QelShapeDrawing, ShapeListDrawsItsFirstMemberOnTop)
{
    auto* shapes = new qel_CShapeVector;
    shapes->Insert(0, std::make_unique<qel_CRectangleShape>(qel_CRect(0, 0, 6, 6), 2, kBluePaint, StandardPen,
                                                            kShapeAlignCentered));
    // Prepending puts the small red square before the blue one, so it is drawn last. In the other
    // order the blue square would hide it completely.
    shapes->Prepend(std::make_unique<qel_CRectangleShape>(qel_CRect(0, 0, 2, 2), 2, kRedPaint, StandardPen,
                                                          kShapeAlignCentered));
    qel_CShapeListShape list(shapes, true);
    // Moving the list moves its members along, and each is centred on (4, 4) by its own size. With
    // an even size the extra pixel falls on the left and top: the blue square covers 1 to 6, the
    // red one 3 to 4.
    list.MoveTo(4, 4);
    list.Draw(mContext);
    EXPECT_EQ(Rows(), "............\n"
                      ".bbbbbb.....\n"
                      ".bbbbbb.....\n"
                      ".bbrrbb.....\n"
                      ".bbrrbb.....\n"
                      ".bbbbbb.....\n"
                      ".bbbbbb.....\n"
                      "............\n");
}
