/*
 * Builds the main window from fixed layout tables and gathers its contents into one bot definition
 * when a bot is to be created. The constructor makes the widgets group by group, links the tab
 * order and then loads the start state, which needs the widgets in place. The name, general and
 * weapon boxes hold their own text until definition() copies it, while the force part of bot_ is
 * current after each click and the widgets mirror it. The Other options come from their window if
 * it exists, else from a set loaded without one.
 */
#include "main_window.h"

#include "about_window.h"
#include "look.h"
#include "other_options_window.h"
#include "pictures.h"
#include "vantrel_settings.h"
#include "widgets.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace vantrel::ui {

namespace {
using namespace colour;
const QColor kPointsBox(224, 224, 224);

// Left, top, width, height in twips of each power group frame inside "Force info".
struct GroupPlace {
    PowerGroup group;
    QRect rect;
    QColor caption;
};
// buildForceGroup reads this table and kPowerGroups with the same index, so both must keep one
// order. Places 1 and 2 must stay the light and the dark side, as Frame5 and Frame6 are taken from
// there.
const std::array<GroupPlace, 4> kGroupPlaces = {{
    {PowerGroup::Neutral, twips(240, 600, 2775, 1575), white},
    {PowerGroup::LightSide, twips(240, 2280, 2775, 1335), QColor(128, 128, 255)},
    {PowerGroup::DarkSide, twips(240, 3720, 2775, 1335), QColor(255, 128, 128)},
    {PowerGroup::Saber, twips(240, 5160, 2775, 1095), white},
}};

// Level options stand in three columns; two-option rows leave the first place empty.
constexpr std::array<int, 3> kOptionLefts = {840, 1320, 1800};

QGroupBox* addGroup(QWidget* parent, std::string_view name, std::string_view caption, const QRect& r,
                    std::string_view accessible) {
    auto* g = placed(new QGroupBox(qs(caption), parent), name, r, qs(accessible));
    return g;
}
} // namespace

// The services are copied, but the messages and files in them are references, so the objects
// behind those must outlive the window.
MainWindow::MainWindow(const Services& services)
    : services_(services) {
    setAccessibleRole(this, QAccessible::Window);
    setUpWindow(this, "Form1", QStringLiteral("Vantrel v") + qs(settings::kVersion), 7335, 8760);
    QPalette p = palette();
    p.setColor(QPalette::Window, black);
    p.setColor(QPalette::WindowText, white);
    // Setting a colour without a state sets it for all states, so the disabled colour has to come
    // after the general one.
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    setPalette(p);
    setAutoFillBackground(true);

    buildBanner();
    Text1 =
        addLineEdit(this, "Text1", kBotNamePlaceholder, twips(120, 2430, 1695, 285), "Bot name", "Bot name");
    setBoxBackground(Text1, light3D);
    onClick(Text1, [this] { Text1_Click(); });
    buildSideGroup();
    buildGeneralGroup();
    buildForceGroup();
    buildWeaponGroup();
    buildButtons();
    setTabOrder();
    Form_Load();
}

MainWindow::~MainWindow() = default;

OtherOptionsWindow* MainWindow::otherOptions() const {
    return form2_;
}
// Both holders count, so the answer stays true when buildOtherOptions hands the unseen set over to
// a new window. It turns false once that window is destroyed, as form2_ is a QPointer.
bool MainWindow::otherOptionsLoaded() const {
    return form2_ || unseenOptions_;
}
AboutWindow* MainWindow::about() const {
    return form3_;
}

void MainWindow::buildBanner() {
    Image1 = placed(new QLabel(this), "Image1", twips(0, 0, 7170, 2310), QStringLiteral("Vantrel banner"));
    drawBanner();
    auto* credit = addLabel(this, "Label43", "", twips(2880, 1920, 4335, 255));
    credit->setText(QStringLiteral("By Norvik [%1]").arg(qs(services_.contactAddress)));
    credit->setAccessibleName(credit->text());
    QPalette cp = credit->palette();
    cp.setColor(QPalette::WindowText, light3D);
    credit->setPalette(cp);
    credit->setFont(creditLineFont(credit->font()));
    // A long address takes the room to the left of the line, up to the window's margin, rather than
    // be cut; the designed place holds the default one.
    const int needed = credit->fontMetrics().horizontalAdvance(credit->text()) + 2;
    if (needed > credit->width()) {
        QRect r = credit->geometry();
        // Moves the left edge only. With a left of 192 and a width of 289, right() is 480; a text
        // that needs 300 gets the left 480 + 1 - 300 = 181, and the line still ends where it did.
        r.setLeft(std::max(px(120), r.right() + 1 - needed));
        credit->setGeometry(r);
    }
}

void MainWindow::drawBanner() {
    Image1->setPixmap(pictures::banner(devicePixelRatioF()));
}

// Runs again at a later showing, so the connection is a unique one: without that, each showing
// would add one more redraw per screen change. Unique connections need a member function as slot,
// not a lambda.
void MainWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The window exists only once shown; moved to a screen of another pixel ratio, it redraws.
    connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::drawBanner, Qt::UniqueConnection);
}

void MainWindow::buildSideGroup() {
    auto* frame = addGroup(this, "Frame1", "Bot side", twips(120, 2790, 1695, 1215), "Bot side");
    const auto sideButton = [frame](const char* name, const char* caption, int top, const QColor& text) {
        auto* b = addOptionButton(frame, name, caption, twips(360, top, 975, 255), "Your side...");
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::Button, light3D);
        b->setPalette(p);
        return b;
    };
    side1 = sideButton("side1", "Light", 360, QColor(0, 0, 255));
    side2 = sideButton("side2", "Dark", 720, QColor(255, 0, 0));
    // setChecked does not emit clicked, so the start state does not run side1_Click. drawForce
    // relies on the same when it checks a side.
    side1->setChecked(true);
    connect(side1, &QPushButton::clicked, this, &MainWindow::side1_Click);
    connect(side2, &QPushButton::clicked, this, &MainWindow::side2_Click);
}

void MainWindow::buildGeneralGroup() {
    auto* frame =
        addGroup(this, "Frame2", "General Bot Info", twips(120, 4110, 1695, 4575), "General Bot Info");
    int top = 360;
    // Row i stands at 360 + 360 * i twips, the third one at 1080. The row is also the index in
    // generalBoxes_ and bot_.general, which definition() and showEmptyValue() use.
    for (std::size_t i = 0; i < kGeneralCount; ++i, top += 360) {
        const GeneralParameter& g = kGeneralParameters[i];
        auto* label = addLabel(frame, g.label, g.caption, twips(120, top + 30, i == 0 ? 975 : 855, 255),
                               g.labelTooltip);
        generalBoxes_[i] =
            addLineEdit(frame, g.box, g.defaultText, twips(1080, top, 495, 285), g.caption, g.boxTooltip);
        label->setBuddy(generalBoxes_[i]);
    }
}

void MainWindow::buildForceGroup() {
    auto* frame = addGroup(this, "Frame3", "Force info", twips(1920, 2310, 3255, 6375), "Force info");
    auto* points = addLabel(frame, "Label13", "Points", twips(960, 285, 495, 255), "Click me for refresh!");
    onClick(points, [this] { Label13_Click(); });
    Text13 = addLineEdit(frame, "Text13", "100", twips(1560, 240, 375, 285), "Points left",
                         "Click me for refresh!");
    points->setBuddy(Text13);
    Text13->setReadOnly(true);
    setBoxBackground(Text13, kPointsBox);
    onClick(Text13, [this] { Text13_Click(); });
    Label29 = addLabel(frame, "Label29", "", twips(2040, 260, 615, 255));
    Label29->setAccessibleName(QStringLiteral("Points error"));

    std::array<QGroupBox*, 4> groups{};
    for (std::size_t g = 0; g < kPowerGroups.size(); ++g) {
        const PowerGroupInfo& info = kPowerGroups[g];
        const std::string_view accessible =
            info.caption.empty() ? std::string_view("Neutral powers") : info.caption;
        groups[g] = addGroup(frame, info.frame, info.caption, kGroupPlaces[g].rect, accessible);
        QPalette p = groups[g]->palette();
        p.setColor(QPalette::WindowText, kGroupPlaces[g].caption);
        groups[g]->setPalette(p);
    }
    Frame5 = groups[1];
    Frame6 = groups[2];
    Frame6->setEnabled(false);

    // Rows placed so far in each group. The count goes up before it is multiplied, so a group's
    // first row stands at 240 and its second at 480.
    std::array<int, 4> rowInGroup{};
    for (const ForcePowerInfo& power : kForcePowers) {
        auto* group = groups[index(power.group)];
        const int top = 240 * ++rowInGroup[index(power.group)];
        // Each row is its own container, so its options form one exclusive group of their own.
        auto* row = new QWidget(group);
        setAccessibleRole(row, QAccessible::Grouping);
        placed(row, power.rowFrame, twips(120, top, 2175, 255), qs(power.caption));
        QPalette rp = row->palette();
        rp.setColor(QPalette::WindowText, white);
        rp.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
        row->setPalette(rp);
        addLabel(row, power.label, power.caption, twips(0, 0, 840, 255));
        // Rows are aligned to the right: two options start at column 3 - 2 = 1 and stand at 1320
        // and 1800, three start at column 0 and 840. More than three would not fit kOptionLefts or
        // a row of levelOptions_.
        const std::size_t firstColumn = 3 - power.optionCount;
        for (std::size_t i = 0; i < power.optionCount; ++i) {
            const LevelOption& o = power.options[i];
            const QString accessible = QStringLiteral("%1 level %2, %3 point%4")
                                           .arg(qs(power.caption))
                                           .arg(o.level)
                                           .arg(o.cost)
                                           .arg(o.cost == 1 ? "" : "s");
            auto* option = placed(new QRadioButton(qs(o.caption), row), o.name,
                                  twips(kOptionLefts[firstColumn + i], 0, 375, 255), accessible);
            // Slot i follows the power's option table, not the screen column, so a two-option row
            // leaves its last slot null. drawForce pairs buttons and options by this index.
            levelOptions_[index(power.power)][i] = option;
            // clicked is not emitted by setChecked, so the redraw in drawForce does not call back
            // into Option_Click.
            connect(option, &QRadioButton::clicked, this,
                    [this, p = power.power, level = o.level] { Option_Click(p, level); });
        }
        // A child of the group, not of the row: the row ends at 120 + 2175 = 2295 twips and would
        // clip a button at 2400. The accessible name tells which power the bare dash belongs to.
        auto* reset = addButton(group, power.resetButton, "-", twips(2400, top, 255, 255), "",
                                "Reset " + std::string(power.caption));
        resetButtons_[index(power.power)] = reset;
        connect(reset, &QPushButton::clicked, this, [this, p = power.power] { Reset_Click(p); });
    }
}

void MainWindow::buildWeaponGroup() {
    constexpr std::string_view tip = "High value = More use :)";
    auto* frame =
        addGroup(this, "Frame24", "Weapons  weights", twips(5280, 2310, 1935, 5055), "Weapons weights");
    frame->setToolTip(qs(tip));
    int top = 360;
    for (std::size_t i = 0; i < kWeaponCount; ++i, top += 360) {
        const WeaponWeight& w = kWeaponWeights[i];
        auto* label = addLabel(frame, w.label, w.caption, twips(240, top + 30, 855, 255), tip);
        weaponBoxes_[i] =
            addLineEdit(frame, w.box, w.defaultText, twips(1200, top, 495, 285), w.caption, tip);
        label->setBuddy(weaponBoxes_[i]);
    }
}

void MainWindow::buildButtons() {
    Command17 = addButton(this, "Command17", "Other options", twips(5280, 7465, 1935, 255), "Other....",
                          "Other options");
    Command18 = addButton(this, "Command18", "Create bot!", twips(5280, 7710, 1935, 495), "Are you ready? :)",
                          "Create bot!");
    Command19 =
        addButton(this, "Command19", "About", twips(5280, 8190, 1935, 255), "About programm...", "About");
    Command20 = addButton(this, "Command20", "Exit", twips(5280, 8430, 1935, 255), "Are you sure?", "Exit");
    connect(Command17, &QPushButton::clicked, this, &MainWindow::Command17_Click);
    connect(Command18, &QPushButton::clicked, this, &MainWindow::Command18_Click);
    connect(Command19, &QPushButton::clicked, this, &MainWindow::Command19_Click);
    connect(Command20, &QPushButton::clicked, this, &MainWindow::Command20_Click);
}

// Links neighbours in pairs from first to last, so every builder must have run. Empty option slots
// are passed over, and the weapon boxes go from the last row to the first. The call is written
// with QWidget:: because this method hides the static one of the same name.
void MainWindow::setTabOrder() {
    std::vector<QWidget*> order{Text1, side1, side2};
    order.insert(order.end(), generalBoxes_.begin(), generalBoxes_.end());
    order.push_back(Text13);
    for (const auto& row : levelOptions_)
        for (QRadioButton* o : row)
            if (o) order.push_back(o);
    order.insert(order.end(), resetButtons_.begin(), resetButtons_.end());
    order.insert(order.end(), {Command17, Command18, Command19, Command20});
    order.insert(order.end(), weaponBoxes_.rbegin(), weaponBoxes_.rend());
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    Text1->setFocus();
}

void MainWindow::Form_Load() {
    // No drawForce follows, so the builders' start values (100 points, Light checked, the dark
    // side disabled) have to agree with what this sets.
    InitForceAllocation(bot_.force);
    applyEnableRule();
}

void MainWindow::applyEnableRule() {
    const bool named = Text1->text() != qs(kBotNamePlaceholder);
    Command17->setEnabled(named);
    Command18->setEnabled(named);
}

// Clears the box only while it holds the placeholder, so a name already typed survives further
// clicks. Command17_Click judges the name itself later, when it is pressed.
void MainWindow::Text1_Click() {
    if (Text1->text() != qs(kBotNamePlaceholder)) return;
    Text1->clear();
    Command17->setEnabled(true);
    Command18->setEnabled(true);
}

void MainWindow::side1_Click() {
    SelectBotSide(bot_.force, BotSide::Light);
    drawForce();
}

void MainWindow::side2_Click() {
    SelectBotSide(bot_.force, BotSide::Dark);
    drawForce();
}

// Qt has already checked the clicked option when this runs. If the model ends up with another
// level, drawForce puts the row right.
void MainWindow::Option_Click(ForcePower power, int level) {
    ChooseForceLevel(bot_.force, power, level);
    drawForce();
}

void MainWindow::Reset_Click(ForcePower power) {
    ResetForcePower(bot_.force, power);
    drawForce();
}

void MainWindow::Label13_Click() {
    Text13->setText(qs(RefreshPointsLeft(bot_.force)));
}

void MainWindow::Text13_Click() {
    Label13_Click();
}

void MainWindow::drawPoints() {
    Text13->setText(qs(bot_.force.pointsText()));
}

void MainWindow::drawForce() {
    const ForceAllocation& f = bot_.force;
    for (const ForcePowerInfo& power : kForcePowers) {
        const LevelOption* chosen = f.selectedOption(power.power);
        for (std::size_t i = 0; i < power.optionCount; ++i) {
            QRadioButton* b = levelOptions_[index(power.power)][i];
            // Compares addresses, so selectedOption must point into kForcePowers itself; an equal
            // copy would match no button. With null as the choice, the whole row is unchecked.
            const bool on = chosen == &power.options[i];
            if (b->isChecked() == on) continue;
            // An auto-exclusive option refuses to be unchecked while it is the checked one.
            b->setAutoExclusive(false);
            b->setChecked(on);
            // With exclusivity off, a move from the third option to the first leaves both checked
            // until the loop reaches the third. It is turned on again for the user's own clicks.
            b->setAutoExclusive(true);
        }
    }
    drawPoints();
    Label29->setText(qs(f.errorText()));
    Label29->setAccessibleDescription(Label29->text());
    // Disabling a frame also disables the rows and reset buttons in it.
    Frame5->setEnabled(f.lightGroupEnabled);
    Frame6->setEnabled(f.darkGroupEnabled);
    (f.botSide == sideNumber(BotSide::Light) ? side1 : side2)->setChecked(true);
}

void MainWindow::Command17_Click() {
    if (const auto refusal = botNameRefusal(utf8(Text1->text()))) {
        services_.messages.show(*refusal);
        return;
    }
    OtherOptionsWindow* w = buildOtherOptions();
    w->show();
    w->raise();
    w->activateWindow();
}

void MainWindow::Command18_Click() {
    CreateContext context{services_.messages, services_.files, services_.outputRoot,
                          services_.contactAddress};
    context.buffers = &createBuffers_;
    // Reads the form through the private BotSource base. definition() hands out bot_ itself, not a
    // copy, so the force rows are redrawn afterwards whatever the outcome.
    CreateBot(*this, context);
    drawForce();
}

void MainWindow::Command19_Click() {
    if (!form3_) form3_ = new AboutWindow(this, services_.messages, qs(services_.contactAddress));
    form3_->show();
    form3_->raise();
    form3_->activateWindow();
}

void MainWindow::Command20_Click() {
    QApplication::closeAllWindows();
    QApplication::quit();
}

OtherOptionsWindow* MainWindow::buildOtherOptions() {
    if (form2_) return form2_;
    form2_ = new OtherOptionsWindow(this, unseenOptions_ ? *unseenOptions_ : loadOtherOptions(),
                                    services_.messages);
    // The window holds the values from here on. A set left behind would come back once the window
    // is destroyed, in place of a fresh load.
    unseenOptions_.reset();
    return form2_;
}

OtherOptions MainWindow::loadOtherOptions() {
    OtherOptions o = OtherOptions::loadedFor(utf8(Text1->text()));
    if (const auto complaint = loadedNameComplaint(o.botNameCredit)) services_.messages.show(*complaint);
    return o;
}

std::string MainWindow::botName() {
    return utf8(Text1->text());
}

// Copies the boxes into bot_ on each call, since no signal keeps it up to date with typing. The
// force part needs no copy, as the clicks change it directly.
BotDefinition& MainWindow::definition() {
    bot_.botName = utf8(Text1->text());
    for (std::size_t i = 0; i < generalBoxes_.size(); ++i)
        bot_.general[i] = utf8(generalBoxes_[i]->text());
    for (std::size_t i = 0; i < weaponBoxes_.size(); ++i)
        bot_.weapons[i] = utf8(weaponBoxes_[i]->text());
    // A window the user has hidden still counts; its own Exit button does not destroy it.
    if (form2_) {
        bot_.other = form2_->values();
    } else {
        // The set is kept for the next Create, which then neither loads again nor repeats the
        // complaint.
        if (!unseenOptions_) unseenOptions_ = loadOtherOptions();
        bot_.other = *unseenOptions_;
    }
    return bot_;
}

// The row is an index into the weapon or general boxes, and at() throws std::out_of_range for one
// beyond the table.
void MainWindow::showEmptyValue(const ValueBox& box) {
    (box.table == ValueBox::Table::Weapons ? weaponBoxes_.at(box.row) : generalBoxes_.at(box.row))
        ->setFocus(Qt::OtherFocusReason);
}

} // namespace vantrel::ui
