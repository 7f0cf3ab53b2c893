#include <algorithm>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "gui/support/window_harness.h"
#include "qt/qt_surface.h"

namespace vantrel::test {
namespace {

constexpr Color kBlack = 0x000000;
constexpr Color kRed = 0x0000FF;  // &H000000FF
constexpr Color kGreen = 0x00FF00;
constexpr Color kBlue = 0xFF0000;
constexpr Color kYellow = 0x00FFFF;

QRgb Rgb(Color c) {
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

class SurfaceTest : public ::testing::Test {
protected:
    SurfaceTest() : host(std::make_unique<QWidget>()) {
        host->resize(400, 300);
        surface = std::make_unique<qt::QtSurface>(host.get());
        // 300 x 200 pixels at 15 twips a pixel.
        surface->SetGeometry(0, 0, 4500, 3000);
        surface->SetBackColor(kBlack);
        surface->Cls();
        host->show();
    }
    QRgb At(int x, int y) { return surface->Grab().pixel(x, y); }
    int CountOf(Color c) {
        QImage img = surface->Grab();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == Rgb(c)) ++n;
        return n;
    }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<qt::QtSurface> surface;
};

// A surface nothing was drawn on holds no image (a hidden pane costs no
// memory), yet shows and grabs as its back colour; the first drawing makes
// the image at the largest size the surface was given, hidden or not.
TEST(SurfaceImage, IsMadeByTheFirstDrawingAtTheLargestSizeGiven) {
    QWidget host;
    host.resize(400, 300);
    qt::QtSurface surface(&host);
    surface.SetGeometry(0, 0, 3000, 1500);  // 200 x 100 pixels
    surface.SetGeometry(0, 0, 4500, 3000);  // 300 x 200
    surface.SetGeometry(0, 0, 1500, 1500);  // 100 x 100
    surface.SetBackColor(kBlue);
    surface.Cls();
    surface.SetVisible(false);
    host.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(surface.HoldsImage());
    QImage blank = surface.Grab();
    ASSERT_FALSE(blank.isNull());
    EXPECT_EQ(blank.pixel(50, 50), Rgb(kBlue));

    // Drawn on while hidden, shown larger: the drawing is kept.
    surface.Line(0, 0, 4200, 2700, kYellow);
    EXPECT_TRUE(surface.HoldsImage());
    surface.SetGeometry(0, 0, 4500, 3000);
    surface.SetVisible(true);
    QCoreApplication::processEvents();
    const QImage drawn = surface.Grab();
    ASSERT_EQ(drawn.size(), QSize(300, 200));
    EXPECT_EQ(drawn.pixel(140, 90), Rgb(kYellow));
    EXPECT_EQ(drawn.pixel(250, 20), Rgb(kBlue));
    EXPECT_EQ(drawn.pixel(290, 190), Rgb(kBlue));
}

TEST_F(SurfaceTest, ClsPaintsTheBackColourAndGoesToTheTopLeft) {
    surface->SetCurrentPosition(700, 900);
    surface->SetBackColor(kBlue);
    surface->Cls();
    EXPECT_EQ(surface->CurrentX(), 0);
    EXPECT_EQ(surface->CurrentY(), 0);
    EXPECT_EQ(surface->Grab().size(), QSize(300, 200));
    EXPECT_EQ(CountOf(kBlue), 300 * 200);
}

// Radius 60 twips (4 px) is stamped, 600 twips (40 px) drawn: both give an
// outline in the colour, a centre in the fill colour only when filling
// solidly, and leave the position at the centre.
struct CircleCase {
    const char* name;
    double radius;
    bool fillSolid;
};

// Names the case in test listings.
void PrintTo(const CircleCase& c, std::ostream* os) {
    *os << c.name;
}

class SurfaceCircleTest : public SurfaceTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(SurfaceCircleTest, DrawsTheOutlineAndFillsOnlyWhenSolid) {
    const CircleCase& c = GetParam();
    const int r = static_cast<int>(c.radius / 15);
    surface->SetFillColor(kGreen);
    surface->SetFillSolid(c.fillSolid);
    surface->Circle(1500, 1500, c.radius, kRed);  // centre pixel (100, 100)

    EXPECT_EQ(surface->CurrentX(), 1500);
    EXPECT_EQ(surface->CurrentY(), 1500);
    EXPECT_EQ(At(100 + r, 100), Rgb(kRed));
    EXPECT_EQ(At(100 - r, 100), Rgb(kRed));
    EXPECT_EQ(At(100, 100 + r), Rgb(kRed));
    EXPECT_EQ(At(100, 100 - r), Rgb(kRed));
    EXPECT_EQ(At(100, 100), c.fillSolid ? Rgb(kGreen) : Rgb(kBlack));
    EXPECT_EQ(At(100 + r + 2, 100), Rgb(kBlack));
    EXPECT_EQ(At(100 + r / 3, 100 + r / 3), c.fillSolid ? Rgb(kGreen) : Rgb(kBlack));
}

INSTANTIATE_TEST_SUITE_P(
    Radii, SurfaceCircleTest,
    ::testing::Values(CircleCase{"StampedOutline", 60, false}, CircleCase{"StampedFilled", 60, true},
                      CircleCase{"DrawnOutline", 600, false}, CircleCase{"DrawnFilled", 600, true}),
    [](const ::testing::TestParamInfo<CircleCase>& info) { return std::string(info.param.name); });

TEST_F(SurfaceTest, ATinyCircleStillShowsAsADot) {
    surface->Circle(750, 750, 1, kYellow);
    EXPECT_EQ(At(50, 50), Rgb(kYellow));
    EXPECT_GE(CountOf(kYellow), 1);
    EXPECT_LE(CountOf(kYellow), 9);
}

TEST_F(SurfaceTest, LineRunsToItsEndAndLeavesThePositionThere) {
    surface->Line(150, 450, 2850, 450, kGreen);  // y = 30 px, x from 10 to 190
    EXPECT_EQ(surface->CurrentX(), 2850);
    EXPECT_EQ(surface->CurrentY(), 450);
    EXPECT_EQ(At(10, 30), Rgb(kGreen));
    EXPECT_EQ(At(100, 30), Rgb(kGreen));
    EXPECT_EQ(At(189, 30), Rgb(kGreen));
    EXPECT_EQ(At(100, 32), Rgb(kBlack));
    EXPECT_EQ(At(195, 30), Rgb(kBlack));
}

// Short lines are stamped from patterns the painter drew once; wherever they
// lie, also across the edges and over each other, the surface shows what the
// painter draws line by line.
struct LinesCase {
    const char* name;
    bool autoRedraw;
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

class SurfaceLinesTest : public SurfaceTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(SurfaceLinesTest, ShowWhatThePainterDraws) {
    surface->SetAutoRedraw(GetParam().autoRedraw);
    QImage expected(300, 200, QImage::Format_RGB32);
    expected.fill(Qt::black);
    QPainter painter(&expected);
    const Color colours[] = {kRed, kGreen, kBlue, kYellow};
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> x(-300, 4800), y(-300, 3300), extent(-130, 130);
    for (int i = 0; i < 4000; ++i) {
        const int x1 = x(random), y1 = y(random);
        const int x2 = i % 7 == 0 ? x1 : x1 + extent(random), y2 = i % 11 == 0 ? y1 : y1 + extent(random);
        const Color c = colours[i % 4];
        surface->Line(x1, y1, x2, y2, c);
        QPen pen{QColor(Rgb(c))};
        pen.setWidthF(1.0);
        painter.setPen(pen);
        painter.drawLine(QPointF(x1 / 15.0, y1 / 15.0), QPointF(x2 / 15.0, y2 / 15.0));
    }
    painter.end();

    const QImage shown = surface->Grab();
    ASSERT_EQ(shown.size(), expected.size());
    int differing = 0;
    for (int py = 0; py < shown.height(); ++py)
        for (int px = 0; px < shown.width(); ++px)
            if ((shown.pixel(px, py) & 0xFFFFFF) != (expected.pixel(px, py) & 0xFFFFFF)) ++differing;
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Layers, SurfaceLinesTest,
                         ::testing::Values(LinesCase{"Kept", true}, LinesCase{"NotKept", false}),
                         [](const ::testing::TestParamInfo<LinesCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SurfaceTest, DrawingOutsideIsClippedNotRefused) {
    surface->Circle(-30, 1500, 150, kRed);       // half outside on the left
    surface->Line(-3000, 15, 9000, 15, kGreen);  // longer than the surface both ways
    surface->Circle(1.0e7, 1.0e7, 15, kBlue);    // wholly outside
    surface->Line(1.0e12, 0, 2.0e12, 0, kBlue);
    EXPECT_EQ(At(8, 100), Rgb(kRed));
    EXPECT_EQ(At(0, 1), Rgb(kGreen));
    EXPECT_EQ(At(299, 1), Rgb(kGreen));
    EXPECT_EQ(CountOf(kBlue), 0);
    EXPECT_EQ(surface->CurrentX(), 2.0e12);
}

TEST_F(SurfaceTest, ALineToAPointFarOutsideIsDrawnUpToTheEdge) {
    struct Case {
        double x1, y1, x2, y2;
        int px, py;  // a pixel the line must cover
    };
    for (const Case& c : {Case{1500, 750, 1.0e12, 750, 299, 50},                // right, along y = 50 px
                          Case{1500, 1500, 1500, -3.0e15, 100, 0},              // up, along x = 100 px
                          Case{-1.0e10, -1.0e10, 1.0e10, 1.0e10, 150, 150}}) {  // through, both ends far
        surface->Cls();
        surface->Line(c.x1, c.y1, c.x2, c.y2, kGreen);
        EXPECT_EQ(At(c.px, c.py), Rgb(kGreen)) << c.x2 << "," << c.y2;
        EXPECT_GT(CountOf(kGreen), 100) << c.x2 << "," << c.y2;
        EXPECT_EQ(surface->CurrentX(), c.x2);
        EXPECT_EQ(surface->CurrentY(), c.y2);
    }
    // A line wholly outside draws nothing, however long.
    surface->Cls();
    surface->Line(-1.0e12, -5.0e11, 1.0e12, -5.0e11, kGreen);
    EXPECT_EQ(CountOf(kGreen), 0);
}

TEST_F(SurfaceTest, PrintWritesInTheForeColourFromTheTopLeftAndMovesOn) {
    surface->SetForeColor(kYellow);
    surface->Print("Wm", false);
    const double afterText = surface->CurrentX();
    EXPECT_GT(afterText, 0);
    EXPECT_EQ(surface->CurrentY(), 0);
    surface->Print("Wm", true);
    EXPECT_EQ(surface->CurrentX(), 0);
    const double lineHeight = surface->CurrentY();
    EXPECT_GT(lineHeight, 0);

    // The text lies inside its first line, starting at the left edge; its
    // ink is the fore colour, smoothed at the edges.
    QImage img = surface->Grab();
    int minX = img.width(), minY = img.height(), maxY = -1, exact = 0, secondCopy = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (p == Rgb(kBlack)) continue;
            EXPECT_EQ(qBlue(p), 0);
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            if (p == Rgb(kYellow)) ++exact;
            if (x >= afterText / 15) ++secondCopy;
        }
    EXPECT_LE(minX, 2);
    EXPECT_LT(maxY, lineHeight / 15 + 1);
    EXPECT_GT(exact, 0);
    // The second text starts where the first ended.
    EXPECT_GT(secondCopy, 0);
}

TEST_F(SurfaceTest, WithoutAutoRedrawDrawingShowsButIsNotKept) {
    surface->Line(0, 150, 4500, 150, kGreen);  // kept
    surface->SetAutoRedraw(false);
    surface->Line(0, 300, 4500, 300, kRed);  // not kept
    EXPECT_EQ(At(50, 10), Rgb(kGreen));
    EXPECT_EQ(At(50, 20), Rgb(kRed));

    // Covered (hidden) and shown again: only the kept drawing is there.
    surface->SetVisible(false);
    surface->SetVisible(true);
    EXPECT_EQ(At(50, 10), Rgb(kGreen));
    EXPECT_EQ(At(50, 20), Rgb(kBlack));

    surface->Line(0, 300, 4500, 300, kRed);
    surface->Cls();
    EXPECT_EQ(CountOf(kRed), 0);
}

TEST_F(SurfaceTest, ANewBackColourShowsOnABlankSurfaceButErasesNoDrawing) {
    surface->SetBackColor(kBlue);
    EXPECT_EQ(At(150, 150), Rgb(kBlue));
    surface->Line(0, 150, 4500, 150, kGreen);
    surface->SetBackColor(kRed);
    EXPECT_EQ(At(150, 150), Rgb(kBlue));
    EXPECT_EQ(At(50, 10), Rgb(kGreen));
    surface->Cls();
    EXPECT_EQ(At(150, 150), Rgb(kRed));
}

TEST_F(SurfaceTest, ManyOperationsBetweenTwoYieldsCostOneRepaint) {
    PaintCounter counter;
    QCoreApplication::processEvents();
    surface->Widget()->installEventFilter(&counter);
    for (int round = 1; round <= 2; ++round) {
        for (int i = 0; i < 2000; ++i) {
            surface->Circle(i % 4500, (i * 7) % 3000, 15, kYellow);
            surface->Line(0, i % 3000, 4500, i % 3000, kGreen);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.paints, round);
    }
}

TEST_F(SurfaceTest, FollowsTheControlsGeometryVisibilityAndFront) {
    // A copy is created later and so lies above; bringing to front raises.
    auto copy = surface->CreateCopy();
    copy->SetVisible(true);

    surface->SetGeometry(150, 300, 1500, 750);
    EXPECT_EQ(surface->Widget()->geometry(), QRect(10, 20, 100, 50));
    surface->SetVisible(false);
    EXPECT_FALSE(surface->Widget()->isVisible());
    surface->SetVisible(true);
    surface->BringToFront();
    EXPECT_EQ(host->children().last(), surface->Widget());
}

TEST_F(SurfaceTest, ACopyHasTheSameSizeColoursAndAutoRedrawAndIsHidden) {
    surface->SetForeColor(kYellow);
    surface->SetBackColor(kBlue);
    surface->SetAutoRedraw(false);
    auto other = surface->CreateCopy();
    auto* copy = dynamic_cast<qt::QtSurface*>(other.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Width(), 4500);
    EXPECT_EQ(copy->Height(), 3000);
    EXPECT_EQ(copy->ForeColor(), kYellow);
    EXPECT_EQ(copy->BackColor(), kBlue);
    EXPECT_FALSE(copy->AutoRedraw());
    EXPECT_FALSE(copy->Visible());
    EXPECT_TRUE(copy->Widget()->isHidden());
    EXPECT_EQ(copy->Widget()->parentWidget(), host.get());
    EXPECT_EQ(copy->Grab().pixel(10, 10), Rgb(kBlue));
}

}  // namespace
}  // namespace vantrel::test
