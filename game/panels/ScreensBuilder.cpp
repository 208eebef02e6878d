/*
 * Builds the strip of screens and the quit question, and returns pointers to what the caller still
 * has to wire or fill. BuildScreens nests a fixed-width column, a safe area and a strip, then lays
 * the shop, gameplay and settings screens side by side on the strip. Its helpers store their
 * results in one Screens value passed by reference. Order matters: the strip's panel list reads
 * pointers stored by the shop and settings steps, and later siblings are drawn over earlier ones.
 * Of the buttons, just Yes and No of the quit question get listeners here.
 */
#include "game/panels/ScreensBuilder.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/config/UiConfig.h"
#include "game/panels/PanelAnimations.h"
#include "game/panels/UIGameplayPanel.h"
#include "game/panels/UIGlobalPanel.h"
#include "game/panels/UIQuitPanel.h"
#include "game/panels/UISettingsPanel.h"
#include "game/panels/UIShopPanel.h"
#include "game/panels/UIShopSubPanel.h"
#include "game/panels/UiBuild.h"
#include "game/tween/RectTransformAniPlayer.h"

namespace kestrabo {

using namespace engine;
using detail::UiFill;
using detail::UiImage;
using detail::UiLabel;
using detail::UiRect;

namespace {

constexpr float kColumnWidth = 1080.0f;  // the reference canvas width

// A round icon button; its whole face takes the tap.
Button& IconButton(Scene& scene, const char* name, Transform* parent, Vector2 anchor, Vector2 position, float size,
                   Color face, const char* icon) {
  // The anchor serves as the pivot too, so the position is the gap between matching points of
  // button and parent: with a top-left anchor, {40, -40} puts the button's own corner 40 in from
  // both edges.
  RectTransform& r = UiRect(scene, name, parent, anchor, anchor, anchor, position, {size, size});
  UiImage(r, face, size * 0.5f, "circle", true);
  RectTransform& i = UiRect(scene, "Icon", &r.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                            {size * 0.6f, size * 0.6f});
  UiImage(i, Color::White(), 0.0f, icon);
  return r.gameObject().AddComponent<Button>();
}

// A wide button with a caption.
Button& TextButton(Scene& scene, const char* name, Transform* parent, Vector2 position, Vector2 size, Color face,
                   const std::string& caption, Color captionColor) {
  RectTransform& r = UiRect(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  UiImage(r, face, size.y * 0.5f, {}, true);
  RectTransform& label = UiFill(scene, "Caption", &r.transform(), 12.0f);
  UiLabel(label, caption, 56.0f, captionColor);
  return r.gameObject().AddComponent<Button>();
}

// A card of the screen's body with a heading; the returned rectangle is
// the card's content area below the heading.
RectTransform& Card(Scene& scene, const char* name, Transform* parent, float top, float height,
                    const std::string& heading, const UiConfig& look, RectTransform*& cardOut) {
  // The distance from the top is passed as a positive number and negated here, since y grows
  // upward. The width stretches with the parent: a margin of 40 in a parent 1080 wide leaves a
  // card of 1000.
  RectTransform& card =
      UiRect(scene, name, parent, {0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * look.layout.margin, height});
  UiImage(card, look.colors.panel, 40.0f);
  RectTransform& title = UiRect(scene, "Heading", &card.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-80, 80});
  Text& t = UiLabel(title, heading, 54.0f, look.colors.panelText);
  t.outline = false;
  t.alignment = TextAnchor::MiddleLeft;
  // The caller needs both rectangles: the content area to fill and the whole card for its panel's
  // list of entries.
  cardOut = &card;
  // Pinned 30 above the card's bottom and 160 shorter than the card. A card 560 high gets content
  // 400 high whose top lies 130 below the card's, which clears the heading that ends at 100.
  return UiRect(scene, "Content", &card.transform(), {0, 0}, {1, 1}, {0.5f, 0.0f}, {0, 30}, {-60, -160});
}

// A settings row: its label on the left and the place of its control on the right.
RectTransform& Row(Scene& scene, const char* name, Transform* parent, float top, const std::string& label,
                   const UiConfig& look, RectTransform*& rowOut) {
  RectTransform& row =
      UiRect(scene, name, parent, {0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * look.layout.margin, 170});
  UiImage(row, look.colors.panel, 40.0f);
  // In a row 1000 wide the label runs from 50 to 600, the end of its 60 percent share, and the
  // control from 700 to 960, so the two don't meet. A much narrower row would bring them together.
  RectTransform& text = UiRect(scene, "Label", &row.transform(), {0, 0}, {0.6f, 1}, {0, 0.5f}, {50, 0}, {-50, 0});
  Text& t = UiLabel(text, label, 60.0f, look.colors.panelText);
  t.outline = false;
  t.alignment = TextAnchor::MiddleLeft;
  rowOut = &row;
  return UiRect(scene, "Control", &row.transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {260, 120});
}

// The screen's backdrop and its header with the title and the way back.
RectTransform& ScreenFrame(Scene& scene, RectTransform& screen, const std::string& title, bool backOnRight,
                           const UiConfig& look, Button*& back) {
  RectTransform& frame = UiFill(scene, "Frame", &screen.transform());
  // The backdrop takes every tap that lands on no control of the screen.
  UiImage(frame, look.colors.screen, 0.0f, {}, true);
  RectTransform& header =
      UiRect(scene, "Header", &frame.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, look.layout.headerHeight});
  RectTransform& titleRect = UiFill(scene, "Title", &header.transform());
  UiLabel(titleRect, title, 84.0f, look.colors.hudText);
  // Anchor, sign of the margin and arrow must change together. The shop lies left of the game, so
  // its way back is on the right edge and points right; the settings mirror that.
  const Vector2 side = backOnRight ? Vector2(1, 0.5f) : Vector2(0, 0.5f);
  const Vector2 at = backOnRight ? Vector2(-look.layout.margin, 0) : Vector2(look.layout.margin, 0);
  back = &IconButton(scene, "Back", &header.transform(), side, at, look.layout.iconButton, look.colors.button,
                     backOnRight ? "icon:arrow-right" : "icon:arrow-left");
  return frame;
}

void BuildShop(Scene& scene, RectTransform& screen, const UiConfig& look, Screens& out) {
  RectTransform& frame = ScreenFrame(scene, screen, look.texts.shopTitle, true, look, out.shopBack);
  // The coins take the left end of the header because the shop's back button has the right. Half
  // the header height down, with a centred pivot, puts them in the header's middle.
  out.shopCoinsSlot = &UiRect(scene, "CoinsPlace", &frame.transform(), {0, 1}, {0, 1}, {0, 0.5f},
                              {look.layout.margin, -look.layout.headerHeight * 0.5f}, {250, 96});
  // Fills the frame below the header: with a header of 200 in a frame of 2000 the page is 1800
  // high, and moving its centre down by 100 makes it span 200 to 2000 from the top. Changing one
  // of the two header terms alone would leave a gap or an overlap.
  RectTransform& page = UiRect(scene, "CustomizeShop", &frame.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f},
                               {0, -look.layout.headerHeight * 0.5f}, {0, -look.layout.headerHeight});
  auto& customize = page.gameObject().AddComponent<UIShopSubPanel>();
  customize.ThisPanel = &page;
  RectTransform* upgrades = nullptr;
  RectTransform* skins = nullptr;
  // The tops are fixed numbers, so they depend on the heights: the first card ends at 30 + 560 =
  // 590, and the second starts 40 below it and ends at 1630.
  out.powerUpsSlot = &Card(scene, "Upgrades", &page.transform(), 30.0f, 560.0f, look.texts.upgrades, look, upgrades);
  out.skinsSlot = &Card(scene, "Skins", &page.transform(), 630.0f, 1000.0f, look.texts.skins, look, skins);
  // The entries are the whole cards with their headings, not the content areas handed out as
  // slots.
  customize.Entryes = {upgrades, skins};

  auto& shop = screen.gameObject().AddComponent<UIShopPanel>();
  // The component lives on the screen object, while the panel it is given is the frame one level
  // below.
  shop.ThisPanel = &frame;
  shop.CustomizePanel = &customize;
  out.shop = &shop;
  out.customize = &customize;
}

void BuildSettings(Scene& scene, RectTransform& screen, const UiConfig& look, Screens& out) {
  RectTransform& frame = ScreenFrame(scene, screen, look.texts.settingsTitle, false, look, out.settingsBack);
  RectTransform& body = UiRect(scene, "Rows", &frame.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f},
                               {0, -look.layout.headerHeight * 0.5f}, {0, -look.layout.headerHeight});
  // Sized in advance because Row writes through a reference to an existing element; an empty
  // vector would have none to write to. A new row needs this count raised as well.
  std::vector<RectTransform*> rows(4, nullptr);
  // Rows are 170 high and their tops 200 apart, which leaves 30 between neighbours.
  out.soundSlot = &Row(scene, "Sound", &body.transform(), 40.0f, look.texts.sound, look, rows[0]);
  out.musicSlot = &Row(scene, "Music", &body.transform(), 240.0f, look.texts.music, look, rows[1]);
  out.hdGraphicsSlot = &Row(scene, "HDGraphics", &body.transform(), 440.0f, look.texts.hdGraphics, look, rows[2]);
  out.rateUsSlot = &Row(scene, "RateUs", &body.transform(), 640.0f, look.texts.rateUs, look, rows[3]);

  auto& settings = screen.gameObject().AddComponent<UISettingsPanel>();
  settings.ThisPanel = &frame;
  settings.Entryes = rows;
  out.settings = &settings;
}

void BuildGameplayIcons(Scene& scene, RectTransform& screen, const UiConfig& look, Screens& out) {
  const Vector2 topLeft(0, 1);
  out.shopButton =
      &IconButton(scene, "ShopButton", &screen.transform(), topLeft, {look.layout.margin, -look.layout.margin},
                  look.layout.iconButton, look.colors.adButton, "icon:cart");
  // Centred 12 inside the icon's top-right corner and 60 wide, the mark hangs 18 over both edges.
  // As a child of the button it moves with it.
  RectTransform& mark =
      UiRect(scene, "Exclamation", &out.shopButton->transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-12, -12}, {60, 60});
  UiImage(mark, look.colors.accent, 30.0f, "circle");
  RectTransform& markIcon = UiFill(scene, "Icon", &mark.transform(), 8.0f);
  UiImage(markIcon, Color::White(), 0.0f, "icon:exclamation");
  // Starts hidden; the pointer stored next lets the caller show it.
  mark.gameObject().SetActive(false);
  out.shopMark = &mark.transform();
  // Placed 30 below the shop icon, from the same corner: with a margin of 40 and icons of 120 its
  // top is at 40 + 120 + 30 = 190.
  out.settingsButton = &IconButton(scene, "SettingsButton", &screen.transform(), topLeft,
                                   {look.layout.margin, -look.layout.margin - look.layout.iconButton - 30.0f},
                                   look.layout.iconButton, look.colors.declineButton, "icon:cog");
}

void BuildQuit(Scene& scene, Transform* canvas, const UiConfig& look, Screens& out) {
  RectTransform& holderRect = UiFill(scene, "QuitPanel", canvas);
  // The holder carries the panel component and both animation players, so these stay outside the
  // backdrop, which can be switched off without them.
  SceneObject& holder = holderRect.gameObject();
  // The backdrop covers the whole window and holds the question.
  RectTransform& backdrop = UiFill(scene, "Backdrop", &holderRect.transform());
  Image& fader = UiImage(backdrop, look.colors.backdrop, 0.0f, {}, true);
  RectTransform& card =
      UiRect(scene, "Question", &backdrop.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 620});
  UiImage(card, look.colors.panel, 56.0f);
  auto& group = card.gameObject().AddComponent<CanvasGroup>();
  // From the top of the card, 620 high, the question spans 60 to 220, No 260 to 400 and Yes 450 to
  // 570.
  RectTransform& question = UiRect(scene, "Text", &card.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-80, 160});
  Text& q = UiLabel(question, look.texts.quitQuestion, 72.0f, look.colors.panelText);
  q.outline = false;
  out.quitNo = &TextButton(scene, "No", &card.transform(), {0, -20}, {640, 140}, look.colors.button, look.texts.quitNo,
                           look.colors.buttonText);
  out.quitYes = &TextButton(scene, "Yes", &card.transform(), {0, -200}, {640, 120}, look.colors.declineButton,
                            look.texts.quitYes, look.colors.buttonText);
  // Zero scale keeps the question out of sight until the opening animation runs.
  card.transform().SetLocalScale(Vector3(0.0f));

  auto& quit = holder.AddComponent<UIQuitPanel>();
  quit.PanelIdleFader = &fader;
  quit.PanelCanvasGroup = &group;
  quit.PanelInAnimation = &panel_animations::AddScalePlayer(holder, card, look.animations.panelIn);
  quit.PanelOutAnimation = &panel_animations::AddScalePlayer(holder, card, look.animations.panelOut);
  // The listeners copy this pointer; the panel's object is an ancestor of both buttons.
  UIQuitPanel* panel = &quit;
  out.quitYes->AddListener([panel] { panel->PressYesButton(); });
  out.quitNo->AddListener([panel] { panel->PressNoButton(); });
  out.quit = &quit;
}

}  // namespace

Screens BuildScreens(Scene& scene, Canvas& canvas, const UiConfig& look, RectTransform* gameplayHud) {
  Screens out;
  Transform* canvasT = &canvas.transform();
  out.column =
      &UiRect(scene, "InterfaceColumn", canvasT, {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {kColumnWidth, 0});
  // Kept inside the screen's safe area and above the banner's strip by the
  // safe-area fitter; the strip slides inside it.
  out.safeArea = &UiFill(scene, "SafeArea", &out.column->transform());
  // The screens are children of this one rectangle, so moving it by its own width brings the
  // neighbouring screen into view. Their anchors are multiples of that width and follow a resize
  // without further work.
  RectTransform& container = UiFill(scene, "ScreenStrip", &out.safeArea->transform());
  // Side by side, one container width apart: the shop left of the game,
  // the settings right of it.
  RectTransform& shopScreen =
      UiRect(scene, "ShopScreen", &container.transform(), {-1, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform& gameScreen = UiFill(scene, "GameplayScreen", &container.transform());
  RectTransform& settingsScreen =
      UiRect(scene, "SettingsScreen", &container.transform(), {1, 0}, {2, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The shop and the settings must be built before the strip's list is filled below, which copies
  // the pointers stored in the result; a step moved after it would leave a null entry.
  BuildShop(scene, shopScreen, look, out);
  out.gameplay = &gameScreen.gameObject().AddComponent<UIGameplayPanel>();
  // The HUD goes under the icons, whose taps its full-screen aim area would take.
  if (gameplayHud) gameplayHud->transform().SetParent(&gameScreen.transform(), false);
  BuildGameplayIcons(scene, gameScreen, look, out);
  BuildSettings(scene, settingsScreen, look, out);

  auto& strip = container.gameObject().AddComponent<UIGlobalPanel>();
  strip.PanelUIGlobal = &container;
  // Listed from left to right, in the order the screens lie on the strip.
  strip.AllGlobalPanles = {out.shop, out.gameplay, out.settings};
  out.strip = &strip;
  // The game opens on the gameplay screen; the others wait off to the sides.
  out.gameplay->Activated = true;
  shopScreen.gameObject().SetActive(false);
  settingsScreen.gameObject().SetActive(false);

  // Built last and directly on the canvas, not in the column, so its backdrop covers the full
  // window and is drawn over the screens.
  BuildQuit(scene, canvasT, look, out);
  return out;
}

}  // namespace kestrabo
