/*
 * Places what a tutorial step shows: dark panels round the open cells, a rim and a gliding hand,
 * and the dialogue box. Cell rectangles become world rectangles through the board's tile
 * positions, and the panels, the rim and the box are all placed from those. The world panels and
 * the canvas panels share one boundary, the board's area, which is worked out once and handed on
 * as the hole in the canvas. Nothing is kept between calls, so a changed board or screen size
 * shows only after another call.
 */
#include "tutorials/HelpLayout.h"

#include <algorithm>

#include "game/common/GameBoard.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "tutorials/HelpHandAnim.h"

namespace Lumora::Tutorials {

namespace {

using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;

// The rim stands a little outside the open cells.
constexpr float kRimMargin = 0.12f;
// Dialogue boxes sit in the canvas's upper or lower part, clear of the open cells.
constexpr float kDialogueY = 600;
// Seconds of one glide of the hand.
constexpr float kHandSeconds = 1.2f;

// World units with y up, so `top` is normally the larger of the two heights.
struct WorldRect {
    float left = 0, right = 0, bottom = 0, top = 0;
};

// Takes the centres of the two corner cells and adds half a tile outwards. With tiles 1 wide and
// columns 2 and 4 centred on x = 2 and x = 4, cells from x 2 with width 3 span 1.5 to 4.5. Rows
// count downwards, so the last row gives the bottom edge. The board must have tile positions,
// which the callers check first.
WorldRect CellsRect(const Game::Common::GameBoard& board, const CellRect& cells) {
    const int w = board.width();
    const auto centre = [&](int x, int y) {
        // Cells beyond the board are pulled to its border, so a cut-out that sticks out still
        // indexes a real tile: on a board 9 wide, column 9 reads column 8.
        const int cx = std::clamp(x, 0, w - 1);
        const int cy = std::clamp(y, 0, board.height() - 1);
        return board.tilePositions[static_cast<std::size_t>(board.grid().CellIndex(cx, cy))];
    };
    const Vec3 topLeft = centre(cells.x, cells.y);
    const Vec3 bottomRight = centre(cells.x + cells.width - 1, cells.y + cells.height - 1);
    return {topLeft.x - board.tileW / 2, bottomRight.x + board.tileW / 2, bottomRight.y - board.tileH / 2,
            topLeft.y + board.tileH / 2};
}

void PlacePanel(GameObject& panel, float left, float right, float bottom, float top) {
    auto* sprite = panel.GetComponent<Engine::SpriteRenderer>();
    if (!sprite) return;
    // Edges that cross give size 0 instead of a negative one, so a panel with no room simply
    // vanishes.
    sprite->size = {std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
    panel.transform().SetPosition({(left + right) / 2, (bottom + top) / 2, 0});
}

// The canvas panels of `screenDim` around `hole` (a world rectangle), in the canvas's units; none
// without a hole.
void LayOutScreenDim(GameObject* screenDim, const Engine::Camera& camera, const WorldRect* hole) {
    if (!screenDim) return;
    // It stands straight on the help canvas.
    const GameObject* canvasObject = screenDim->parent();
    const auto* canvas = canvasObject ? canvasObject->GetComponent<Engine::Canvas>() : nullptr;
    const float scale = canvas ? canvas->scaleFactor() : 1;
    // Guards the divisions by `scale` below. A missing canvas counts as scale 1.
    if (scale <= 0) return;
    const Vec2 size{static_cast<float>(Engine::Screen::width()) / scale,
                    static_cast<float>(Engine::Screen::height()) / scale};
    // Canvas units from the centre, y up.
    const auto toCanvas = [&](float x, float y) {
        const Vec2 p = camera.WorldToScreenPoint({x, y, 0});
        // Screen points count from the top left with rows growing downwards, canvas units from the
        // centre with y up, hence the two opposite subtractions. On a screen 1920 high at scale 1,
        // row 480 becomes 960 - 480 = 480 above the centre.
        return Vec2{p.x / scale - size.x / 2, size.y / 2 - p.y / scale};
    };
    const Vec2 topLeft = hole ? toCanvas(hole->left, hole->top) : Vec2{0, 0};
    const Vec2 bottomRight = hole ? toCanvas(hole->right, hole->bottom) : Vec2{0, 0};
    const float left = -size.x / 2, right = size.x / 2, bottom = -size.y / 2, top = size.y / 2;
    // Each row is left, right, bottom, top, and the rows follow the order of kScreenDimParts. The
    // upper and lower panels take the full width and the side ones only the hole's height, so no
    // corner is darkened twice.
    const float rects[4][4] = {{left, right, topLeft.y, top},
                               {left, right, bottom, bottomRight.y},
                               {left, topLeft.x, bottomRight.y, topLeft.y},
                               {bottomRight.x, right, bottomRight.y, topLeft.y}};
    for (int i = 0; i < 4; ++i) {
        GameObject* part = screenDim->Child(HelpNames::kScreenDimParts[i]);
        auto* rect = part ? part->GetComponent<Engine::RectTransform>() : nullptr;
        if (!rect) continue;
        const float* r = rects[i];
        // Without a hole the panels shrink to nothing, which also clears sizes left by an earlier
        // layout.
        rect->sizeDelta = hole ? Vec2{std::max(0.0f, r[1] - r[0]), std::max(0.0f, r[3] - r[2])} : Vec2{0, 0};
        rect->SetAnchoredPosition({(r[0] + r[1]) / 2, (r[2] + r[3]) / 2});
    }
}

}  // namespace

void LayOutDim(GameObject& dim, GameObject* screenDim, const Game::Common::GameBoard* board,
               const CellRect* cutout) {
    GameObject* parts[4] = {};
    for (int i = 0; i < 4; ++i) parts[i] = dim.Child(HelpNames::kDimParts[i]);
    // All four panels or none: with one missing, the canvas panels are left alone too.
    if (!parts[0] || !parts[1] || !parts[2] || !parts[3]) return;
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    // The screen's corners in the world, so the panels cover it and no more.
    const Vec3 a = camera->ScreenToWorldPoint({0, 0});
    const Vec3 b = camera->ScreenToWorldPoint(
        {static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())});
    // Screen rows and world heights run in opposite directions, so the corners are sorted rather
    // than taken as bottom and top.
    const WorldRect screen{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
    const bool onBoard = board && !board->tilePositions.empty();
    // The world panels stay on the board (and the rim's margin round it); the canvas panels take
    // the rest. Without a board the world panels cover the screen alone.
    WorldRect area = screen;
    if (onBoard) {
        const WorldRect cells = CellsRect(*board, {0, 0, board->width(), board->height()});
        // The board with its margin, cut to the screen. Cells from -3.6 to 3.6 reach 3.72 with the
        // margin, but on a screen that ends at 3.5 the area ends there too.
        area = {
            std::max(screen.left, cells.left - kRimMargin), std::min(screen.right, cells.right + kRimMargin),
            std::max(screen.bottom, cells.bottom - kRimMargin), std::min(screen.top, cells.top + kRimMargin)};
    }
    // Without a board there is no hole and the canvas panels collapse, because the first world
    // panel then covers the whole screen.
    LayOutScreenDim(screenDim, *camera, onBoard ? &area : nullptr);
    if (!cutout || !onBoard) {
        PlacePanel(*parts[0], area.left, area.right, area.bottom, area.top);
        // The other three may still hold the sizes of an earlier cut-out, so they are emptied.
        for (int i = 1; i < 4; ++i) PlacePanel(*parts[i], 0, 0, 0, 0);
        return;
    }
    const WorldRect open = CellsRect(*board, *cutout);
    // With an area of -4 to 4 both ways and open cells from 1 to 2 across and 0 to 1 up, the top
    // panel covers heights 1 to 4 and the bottom one -4 to 0, both at full width. The left one
    // runs from -4 to 1 and the right one from 2 to 4, both between heights 0 and 1. If the area
    // ends short of the open cells, the panel there has no height.
    PlacePanel(*parts[0], area.left, area.right, open.top, std::max(open.top, area.top));
    PlacePanel(*parts[1], area.left, area.right, std::min(open.bottom, area.bottom), open.bottom);
    PlacePanel(*parts[2], area.left, open.left, open.bottom, open.top);
    PlacePanel(*parts[3], open.right, area.right, open.bottom, open.top);
}

void LayOutCutout(GameObject& mask, const Game::Common::GameBoard& board, const CellRect& cutout,
                  const GameObject* first, const GameObject* second) {
    if (board.tilePositions.empty()) return;
    // With the mask at the origin, the pieces' world positions can serve as the hand's local ones,
    // which is what the glide works in.
    mask.transform().SetPosition({0, 0, 0});
    if (GameObject* rim = mask.Child(HelpNames::kRim)) {
        const WorldRect open = CellsRect(board, cutout);
        // The margin goes on every side, so open cells 2 wide get a rim 2.24 wide.
        PlacePanel(*rim, open.left - kRimMargin, open.right + kRimMargin, open.bottom - kRimMargin,
                   open.top + kRimMargin);
    }
    GameObject* hand = mask.Child(HelpNames::kHand);
    // The rim is already in place here, so a step without two pieces still gets its rim and only
    // the hand is left as it was.
    if (!hand || !first || !second) return;
    const Vec3 from = first->transform().position();
    const Vec3 to = second->transform().position();
    hand->transform().SetLocalPosition(from);
    // The glide reads these fields once, in its Start, so they have to be set before the hand's
    // first frame; changing them later does not redirect a running glide.
    if (auto* glide = hand->GetComponent<HelpHandAnim>()) {
        glide->xVal = to.x;
        glide->yVal = to.y;
        glide->speed = kHandSeconds;
        glide->looptype = Engine::LoopType::Loop;
    }
}

void PlaceDialogueBox(GameObject& box, const Game::Common::GameBoard* board, const CellRect* cutout) {
    auto* rect = box.GetComponent<Engine::RectTransform>();
    if (!rect) return;
    // Stays 0, the centre, whenever the cut-out, the board, its tiles or the camera is missing.
    float y = 0;
    const Engine::Camera* camera = Engine::Camera::main();
    if (cutout && board && camera && !board->tilePositions.empty()) {
        const WorldRect open = CellsRect(*board, *cutout);
        // Only the row matters, so x can be 0. On a screen 1920 high, open cells centred on row
        // 500 lie above 960 and send the box to -600; a centre at exactly 960 sends it to 600.
        const Vec2 screen = camera->WorldToScreenPoint({0, (open.top + open.bottom) / 2, 0});
        // Screen rows grow downwards: open cells in the upper half push the box to the bottom.
        y = screen.y < static_cast<float>(Engine::Screen::height()) / 2 ? -kDialogueY : kDialogueY;
    }
    rect->SetAnchoredPosition({0, y});
}

}  // namespace Lumora::Tutorials
