#pragma once
// Form1, the main window: bot name, side, general parameters, the force allocation with its
// sixteen power rows, weapon weights, and the buttons that open the other windows and create
// the bot. The force state lives in the model's ForceAllocation; every force click runs one of
// its operations and redraws the rows from it.

#include "create_command.h"
#include "file_system.h"
#include "message.h"
#include "vantrel_settings.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <filesystem>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vantrel::ui {

class AboutWindow;
class OtherOptionsWindow;

struct Services {
    MessageSink& messages;
    FileSystem& files;
    std::filesystem::path outputRoot;
    // The author's address the credit line, About and the personality file show.
    std::string contactAddress = std::string(settings::kContactAddress);
};

class MainWindow final : public QWidget, private BotSource {
public:
    explicit MainWindow(const Services& services);
    ~MainWindow() override;

    OtherOptionsWindow* otherOptions() const;
    // True once the Other options are loaded, seen or not.
    bool otherOptionsLoaded() const;
    AboutWindow* about() const;
    const ForceAllocation& force() const { return bot_.force; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void Text1_Click();
    void side1_Click();
    void side2_Click();
    void Option_Click(ForcePower power, int level);
    void Reset_Click(ForcePower power);
    void Label13_Click();
    void Text13_Click();
    void Command17_Click();
    void Command18_Click();
    void Command19_Click();
    void Command20_Click();

    void buildBanner();
    // The banner drawn for the screen the window is on, sharp on a HiDPI one.
    void drawBanner();
    void buildSideGroup();
    void buildGeneralGroup();
    void buildForceGroup();
    void buildWeaponGroup();
    void buildButtons();
    void setTabOrder();

    // Shows the allocation: the chosen options, the points, the error label, the side frames.
    void drawForce();
    void drawPoints();
    void applyEnableRule();
    // The Other options window, built now if need be from what an unseen load set up.
    OtherOptionsWindow* buildOtherOptions();
    // The Other options load routine for the bot name of this moment, complaint included.
    OtherOptions loadOtherOptions();

    // What the Create command reads.
    std::string botName() override;
    BotDefinition& definition() override;
    void showEmptyValue(const ValueBox& box) override;

    Services services_;
    BotDefinition bot_;
    CreateBuffers createBuffers_; // kept from one Create to the next

    QLabel* Image1 = nullptr;    // banner
    QLineEdit* Text1 = nullptr;  // bot name
    QLineEdit* Text13 = nullptr; // points box
    QLabel* Label29 = nullptr;   // error label
    QPushButton* side1 = nullptr;
    QPushButton* side2 = nullptr;
    QGroupBox* Frame5 = nullptr;      // Light side
    QGroupBox* Frame6 = nullptr;      // Dark side
    QPushButton* Command17 = nullptr; // Other options
    QPushButton* Command18 = nullptr; // Create bot!
    QPushButton* Command19 = nullptr; // About
    QPushButton* Command20 = nullptr; // Exit
    std::array<QLineEdit*, kGeneralCount> generalBoxes_{};
    std::array<QLineEdit*, kWeaponCount> weaponBoxes_{};
    std::array<std::array<QRadioButton*, 3>, kPowerCount> levelOptions_{};
    std::array<QPushButton*, kPowerCount> resetButtons_{};

    QPointer<OtherOptionsWindow> form2_;
    // The Other options a Create loaded while their window was never built: no window is made only
    // to be read. The window takes them over when the user first opens it.
    std::optional<OtherOptions> unseenOptions_;
    QPointer<AboutWindow> form3_;
};

} // namespace vantrel::ui
