// The hyperlink label: a text shown as a link that, on a left press, opens its
// address through the desktop. Two variants share the code and differ in look
// and defaults: the FAQ link (`kesto.faqLink`) and the data-download link
// (`kesto.DataDownload`). Only http and https addresses are opened.
#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/automation/property_bag.h"
#include "platform/services/services.h"

namespace kesto {

// The start of the message shown when an address is not opened.
inline constexpr int kTextLinkNotOpened = 1130;
// The data-download link's text when first placed.
inline constexpr int kTextDataDownloadLink = 1132;
// The FAQ address.
inline constexpr int kTextFaqAddress = 1396;

enum class HyperlinkVariant { Faq, DataDownload };

class HyperlinkLabel final : public QWidget {
public:
  // Raised on a left press before the address is opened, with a copy of `URL`
  // (which a handler may change: the changed address is opened) and Cancel false
  // (set true to stop the opening).
  using GoToUrlHandler = std::function<void(std::string& url, bool& cancel)>;

  // A control with its design look; its properties are set by `InitProperties`
  // (a new instance) or `ReadProperties` (stored ones).
  HyperlinkLabel(HyperlinkVariant variant, QWidget* parent, platform::Services& services);

  std::string Text() const;
  // Sets the shown text; the label moves to the top-left corner and takes the
  // text's size in the control's font.
  void SetText(const std::string& text);
  const std::string& URL() const { return m_url; }
  void SetURL(const std::string& url);
  bool ShowToolTip() const { return m_showToolTip; }
  void SetShowToolTip(bool show);

  void InitProperties();
  // Reads "Text", "URL" and "ShowToolTip" with the variant's defaults; when a
  // stored value cannot be read the new-instance values apply instead.
  void ReadProperties(const platform::automation::PropertyBag& bag);
  // Stores the values that differ from their defaults.
  void WriteProperties(platform::automation::PropertyBag& bag) const;

  void onGoToUrl(GoToUrlHandler handler) { m_goToUrl = std::move(handler); }
  // Called with the name of each property written ("Text", "URL", "ShowToolTip").
  void onPropertyChanged(std::function<void(const std::string&)> handler) {
    m_propertyChanged = std::move(handler);
  }

  QLabel* lblURL() const { return m_label; }
  HyperlinkVariant variant() const { return m_variant; }

  // A mouse press on the label with these buttons.
  void LabelMouseDown(Qt::MouseButtons buttons);

  // The variant's defaults of the stored text and address.
  std::string DefaultText() const;
  std::string DefaultUrl() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void refreshToolTip();
  void changed(const std::string& property);

  HyperlinkVariant m_variant;
  platform::Services& m_services;
  QLabel* m_label = nullptr;
  std::string m_url;
  bool m_showToolTip = false;
  GoToUrlHandler m_goToUrl;
  std::function<void(const std::string&)> m_propertyChanged;
};

// True for an address the link opens: one of the http or https scheme.
bool IsWebAddress(const std::string& address);

}  // namespace kesto
