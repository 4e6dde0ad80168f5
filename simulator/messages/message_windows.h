// The small message windows that follow the opening of a market data file: the
// three start tips, the notice for instruments without volume, the loading
// banner, and the notice that asks to press Stop before closing. Each is a
// borderless window centred on the screen and kept on top; the modal ones run
// through the program's services.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QWidget>
#include <cstdint>

#include "simulator/forms/modal_form.h"
#include "simulator/messages/hyperlink_label.h"
#include "simulator/shared/setup_record.h"

namespace kesto {

// The address of the maker's web site that tip 3 points to.
inline constexpr const char* kMakerWebSite = "https://tarvento.example/";

// The loading banner's text.
inline constexpr const char* kLoadingDataText = "Loading data, please wait...";
// The press-Stop notice's text.
inline constexpr const char* kPressStopText = "Please press 'STOP' and then close the program";

// The banner across the top of the program's boxes (the start tips, the notices,
// Trading Setup): the product name in white on a gradient from the banner colour.
// The top `hiddenTop` pixels lie above the box's edge; the name is centred below.
QPixmap BannerPicture(QSize size, int hiddenTop = 0);

enum class StartTip { Intro = 1, GettingStarted = 2, NextStep = 3 };

// Tip 1, 2 or 3 (frm_Msg_ClickToStart, frm_Msg_ClickToStart2, frm_Msg_ClickToStart3).
// OK stores its "Do not show this message again" box (0 or 1) into the tip's flag
// of the setup record, writes the setup file and closes; Help opens the help
// topic and leaves the tip open.
class StartTipForm final : public ModalForm {
public:
  StartTipForm(StartTip tip, QWidget* parent);

  // The tip's flag in the setup record: HideIntroMessage, HideGettingStarted or
  // HideNextStep.
  static std::int32_t& TipFlag(SetupRecord& setup, StartTip tip);

protected:
  void OnOK() override;

private:
  StartTip m_tip;
  QCheckBox* m_checkDontShowAgain = nullptr;
};

// Shows tip 1, 2 and 3 in turn, each only while its flag is 0.
void ShowStartTips(QWidget* parent);

// frm_Msg_NoVolume: volume of this instrument is not reliable; OK closes.
class frm_Msg_NoVolume final : public ModalForm {
public:
  explicit frm_Msg_NoVolume(QWidget* parent);
};

// frm_Msg_General1: asks to press Stop before closing; OK closes.
class frm_Msg_General1 final : public ModalForm {
public:
  explicit frm_Msg_General1(QWidget* parent);
};

// frm_Msg_General2: the modeless banner shown while the market data is read; the
// caller sets its text and closes it.
class frm_Msg_General2 final : public QWidget {
public:
  explicit frm_Msg_General2(QWidget* parent = nullptr);
  void SetCaption(const std::string& text);
  QString Caption() const;

private:
  QLabel* m_label1 = nullptr;
};

// The version text the about box shows the first seven characters of: the
// build's version.
std::string ProgramVersionText();

// frm_Msg_About: product name, tag line, version ("V " and the first seven
// characters of the version text) and the legal notice; a click on any label or
// picture closes it.
class frm_Msg_About final : public ModalForm {
public:
  explicit frm_Msg_About(QWidget* parent);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// frm_Msg_FAQ: "FAQ:" and the FAQ link (the link's defaults: text 1396 shown and
// opened); modeless and not kept on top; Cancel closes.
class frm_Msg_FAQ final : public ModalForm {
public:
  explicit frm_Msg_FAQ(QWidget* parent);
  HyperlinkLabel* faqLink1() const { return m_link; }

private:
  HyperlinkLabel* m_link = nullptr;
};

// frm_Msg_DataDownload: the data-download link showing and opening the
// data-download address; not kept on top; Cancel closes.
class frm_Msg_DataDownload final : public ModalForm {
public:
  explicit frm_Msg_DataDownload(QWidget* parent);
  HyperlinkLabel* DataDownload1() const { return m_link; }

private:
  HyperlinkLabel* m_link = nullptr;
};

// Help > About (modal), Help > FAQ (modeless) and File > Download historic tick
// data files (modal), over the main window.
void ShowAboutBox();
void ShowFaqBox();
void ShowDataDownloadBox();

}  // namespace kesto
