// Covers src/ui/link_opener.cpp, src/ui/make_link.cpp, src/ui/simple_text_element.cpp.
#include <gtest/gtest.h>

#include "engine/ui_input.h"
#include "ui/link_opener.h"
#include "ui/make_link.h"
#include "ui/simple_text_element.h"
#include "ui_fixture.h"

namespace aed::uitest {
namespace {

// Follows a text from the catalogue to an opened web page. MakeLink wraps the addresses in a text
// in link mark-up, SimpleTextElement writes texts into a phone label and a viewer label, and
// LinkOpener turns a tap on a link into an opened URL. The helper here builds the mark-up
// expected, so its colour must equal the one given to MakeLink and the one SimpleTextElement uses.
// TextElementTest works on the shared engine, manager and log of the fixture; LinkOpenerTest adds
// a canvas with known measures so that a tap can be aimed at a character.
std::string Linked(const std::string& address, const std::string& shown) {
  return "<link=" + address + "><color=#12AD69>" + shown + "</color></link>";
}

struct LinkCase {
  const char* what;
  std::string text;
  std::string expected;
};

// An address starts at www or at an http or https scheme, in small or capital letters, and needs a
// full stop with at least two characters after it. The identifier keeps the address as written,
// while the shown text loses its schemes only where they are in small letters.
TEST(MakeLink, WrapsWebAddressesAsWritten) {
  const LinkCase cases[] = {
      {"https scheme kept in the identifier, dropped from the shown text", "Vedi https://www.aed.it/corso ora",
       "Vedi " + Linked("https://www.aed.it/corso", "www.aed.it/corso") + " ora"},
      {"http before www", "http://www.aed.it", Linked("http://www.aed.it", "www.aed.it")},
      {"www alone", "a www.aed.it b", "a " + Linked("www.aed.it", "www.aed.it") + " b"},
      {"no scheme and no www", "aed.it/corso", "aed.it/corso"},
      {"hyphen in the host", "https://aed-training.it", "https://aed-training.it"},
      {"hyphen after the first full stop", "https://www.aed-training.it",
       Linked("https://www.aed-training.it", "www.aed-training.it")},
      {"last part shorter than two", "www.aed.i", "www.aed.i"},
      {"capitals", "WWW.AED.IT", Linked("WWW.AED.IT", "WWW.AED.IT")},
      {"capital scheme stays in the shown text", "HTTPS://AED.IT", Linked("HTTPS://AED.IT", "HTTPS://AED.IT")},
      {"port and path linked whole", "http://localhost:8080/path/index.html",
       Linked("http://localhost:8080/path/index.html", "localhost:8080/path/index.html")},
      {"query characters", "https://a.it/x?y=1&z=2#top", Linked("https://a.it/x?y=1&z=2#top", "a.it/x?y=1&z=2#top")},
      {"other schemes", "ftp://files.aed.it mailto:x@aed.it", "ftp://files.aed.it mailto:x@aed.it"},
      {"on a later line", "riga\nwww.aed.it", "riga\n" + Linked("www.aed.it", "www.aed.it")},
      {"the same address twice", "www.aed.it e www.aed.it",
       Linked("www.aed.it", "www.aed.it") + " e " + Linked("www.aed.it", "www.aed.it")},
      {"an address that is the tail of an earlier one", "http://www.aed.it o www.aed.it",
       Linked("http://www.aed.it", "www.aed.it") + " o " + Linked("www.aed.it", "www.aed.it")},
      {"no text", "", ""},
      // The host takes the last full stop that has two characters after it.
      {"full stop choice", "www.a.bc:8.d", Linked("www.a.bc", "www.a.bc") + ":8.d"},
      {"colon ends the tail", "www.a.bc:80", Linked("www.a.bc", "www.a.bc") + ":80"},
      {"hyphen and underscore in the tail", "www.a.b-c_d", Linked("www.a.b-c_d", "www.a.b-c_d")},
      {"scheme without a host", "http://.ab", "http://.ab"},
      {"scheme repeated", "http://http://a.bc", Linked("http://http://a.bc", "a.bc")},
      {"failed scheme, later www", "http://x www.ab.cd", "http://x " + Linked("www.ab.cd", "www.ab.cd")},
      {"https inside the shown text", "www.https://a.bc", Linked("www.https://a.bc", "www.a.bc")},
      {"no ASCII past the host", "www.ab.cd\xc3\xa8", Linked("www.ab.cd", "www.ab.cd") + "\xc3\xa8"},
      {"angle brackets end it", "<www.ab.cd>", "<" + Linked("www.ab.cd", "www.ab.cd") + ">"},
  };
  for (const LinkCase& c : cases) {
    // Adds the case's name to a failure below, since the failing line is the same for the whole
    // table.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MakeLink(c.text, "#12AD69"), c.expected);
  }
}

// A scan per address, not a backtracking match: an address of any length is
// linked whole (50,000 characters overflowed the stack once).
TEST(MakeLink, LongAddressesAndLongRunsOfSchemes) {
  const std::string path(50000, 'a');
  const std::string address = "https://www.aed.it/" + path;
  EXPECT_EQ(MakeLink("x " + address, "#12AD69"), "x " + Linked(address, "www.aed.it/" + path));

  // The loop stops at 28,572 schemes, 200,004 characters. A scan that started again at each scheme
  // and read on to the end would take time growing with the square of that number.
  std::string schemes;
  while (schemes.size() < 200000) schemes += "http://";
  EXPECT_EQ(MakeLink(schemes, "#12AD69"), schemes);  // no full stop: no address
  const std::string dotted = schemes + "a.bc";
  // The four characters at the end turn the whole run into one address: the identifier holds each
  // scheme, the shown text none of them.
  EXPECT_EQ(MakeLink(dotted, "#12AD69"), Linked(dotted, "a.bc"));
  // A full stop may itself be one of the two characters that must follow a full stop, so the run
  // is linked to its end.
  std::string dots(100000, '.');
  EXPECT_EQ(MakeLink("www." + dots, "#12AD69"), Linked("www." + dots, "www." + dots));
}

// A page that owns its text and registers it when created.
class TextPage : public eng::Component {
 public:
  SimpleTextElement title;
  // Passing the page makes it the owner of the text, and a text is refreshed only while its owner
  // exists. The labels and the key must be set before this runs.
  void Awake() override { title.RegisterText(*this); }
};

class TextElementTest : public UiTest {
 protected:
  // Each label gets an object of its own, so a test can destroy one label without touching the
  // page or the other label.
  eng::RichTextLabel* Label(const std::string& name) {
    return engine.CreateObject(name)->AddComponent<eng::RichTextLabel>();
  }
  // A page whose title has both labels; fields are set before it wakes.
  TextPage* Page(const std::string& key) {
    eng::Object* o = engine.CreateObject("Page");
    // A component on an inactive object does not wake when added. Without this, Awake would
    // register the title before it had labels or a key.
    o->SetActive(false);
    auto* page = o->AddComponent<TextPage>();
    phone = Label("phoneTitle");
    vr = Label("vrTitle");
    page->title.mobileText = phone;
    page->title.vrText = vr;
    page->title.textAddress = key;
    // Wakes the page, which registers the title with the fields set above.
    o->SetActive(true);
    return page;
  }
  // Both point to components owned by the engine. After DestroyNow on a label's object the pointer
  // here is left dangling and must not be read.
  eng::RichTextLabel* phone = nullptr;
  eng::RichTextLabel* vr = nullptr;
};

// A shown text is the catalogue entry, a line break, a space and the additional text. An empty
// additional text means "keep the one before", so "Err:000" outlives two changes of key, and a key
// the catalogue lacks is shown as it stands.
TEST_F(TextElementTest, AnEmptyAdditionalTextKeepsTheEarlierOne) {
  SimpleTextElement t;
  t.mobileText = phone = Label("phone");
  t.SetUpText("TITLE", "Err:000");
  EXPECT_EQ(phone->text, "Training\n Err:000");
  t.SetUpText("OTHER", "");
  EXPECT_EQ(phone->text, "Other text\n Err:000");
  t.SetUpText("NO_SUCH_KEY", "");
  EXPECT_EQ(phone->text, "NO_SUCH_KEY\n Err:000");
}

TEST_F(TextElementTest, ALanguageSwitchReshowsRegisteredTextsWithoutAppendedStrings) {
  TextPage* page = Page("TITLE");
  page->title.SetUpText("TITLE", "42%");
  page->title.AddStringToText(" !!");
  EXPECT_EQ(phone->text, "Training\n 42% !!");
  EXPECT_EQ(vr->text, "Training\n 42% !!");

  // The switch builds the text again from the key and the additional text. "42%" is remembered and
  // comes back; " !!" was only added to what the labels showed, so it is lost.
  main->SetCurrentLanguages(LanguageT::it);
  EXPECT_EQ(phone->text, "Addestramento\n 42%");
  EXPECT_EQ(vr->text, "Addestramento\n 42%");
}

TEST_F(TextElementTest, DeadLabelsAndDeadOwnersAreSkipped) {
  TextPage* page = Page("TITLE");
  // The title still refers to this label, so the language switch that follows has to pass over it
  // and still write the other one.
  DestroyNow(&phone->object());
  main->SetCurrentLanguages(LanguageT::it);
  EXPECT_EQ(vr->text, "Addestramento");
  EXPECT_EQ(page->title.GetObjects(), std::vector<eng::Object*>{&vr->object()});
  EXPECT_EQ(page->title.GetMobileElement(), nullptr);

  // The page goes with its scene: its text leaves the refresh list untouched.
  const size_t before = main->refreshableText.size();
  DestroyNow(&page->object());
  main->SetCurrentLanguages(LanguageT::en);
  EXPECT_EQ(main->refreshableText.size(), before - 1);
  // The label has an object of its own and outlives the page. It would read "Training" had the
  // switch to English still reached the dead page's title.
  EXPECT_EQ(vr->text, "Addestramento");
}

TEST_F(TextElementTest, RegisteringWithoutAnOwnerIsRefused) {
  SimpleTextElement loose;
  loose.textAddress = "TITLE";
  const size_t before = main->refreshableText.size();
  // Without an owner nothing could tell when the text is gone, so the list keeps its size and the
  // refusal is logged as an error.
  loose.RegisterText();
  EXPECT_EQ(main->refreshableText.size(), before);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "RegistText without an owner"));
}

TEST_F(TextElementTest, HyperlinksOnlyWhenAskedAndOneOpenerPerLabel) {
  SimpleTextElement t;
  t.mobileText = phone = Label("phone");
  t.SetUpText("LINK_TXT", "");
  EXPECT_EQ(phone->text, "www.aed.it ok");
  EXPECT_EQ(phone->GetComponent<LinkOpener>(), nullptr);

  t.isHyperLinks = true;
  t.RefreshText();
  // The second refresh shows that the work does not pile up: the address is wrapped once, not
  // wrapped again inside its own mark-up, and the label still has a single opener.
  t.RefreshText();
  EXPECT_EQ(phone->text, Linked("www.aed.it", "www.aed.it") + " ok");
  EXPECT_EQ(phone->object().GetComponents<LinkOpener>().size(), 1u);
}

TEST_F(TextElementTest, TheCardboardTitleIsTraced) {
  SimpleTextElement t;
  t.mobileText = phone = Label("phone");
  t.vrText = vr = Label("vr");
  t.SetUpText("P_POPUP_SETCARDBOARD_TITLE", "");
  std::vector<std::string> lines;
  // The fixture clears the log at the end of SetUp, so the Info lines collected here come from
  // this test alone.
  for (const eng::LogEntry& e : log.Entries())
    if (e.level == eng::LogLevel::Info) lines.push_back(e.text);
  // Once: the phone label only.
  EXPECT_EQ(lines, (std::vector<std::string>{"T: Put on the viewer", "TEXT: Put on the viewer"}));
}

TEST_F(TextElementTest, ObjectsByMode) {
  SimpleTextElement t;
  t.mobileText = phone = Label("phone");
  t.vrText = vr = Label("vr");
  EXPECT_EQ(t.GetObjects(), (std::vector<eng::Object*>{&phone->object(), &vr->object()}));
  // The fixture starts in phone mode, hence the phone label first. With no device chosen there is
  // no object to give, and the answer is null with an error in the log.
  EXPECT_EQ(t.GetObjectByMode(), &phone->object());
  main->currentDevice = DeviceT::Cardboard;
  EXPECT_EQ(t.GetObjectByMode(), &vr->object());
  main->currentDevice = DeviceT::none;
  EXPECT_EQ(t.GetObjectByMode(), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Device not assigned!"));
}

// A 1000 x 1000 screen; the label is one line at the bottom left, ten
// canvas units a character.
class LinkOpenerTest : public TextElementTest {
 protected:
  void SetUp() override {
    TextElementTest::SetUp();
    device().screenWidth = device().screenHeight = 1000;
    eng::Object* canvas = engine.CreateObject("Canvas_MO");
    auto* c = canvas->AddComponent<eng::Canvas>();
    // The reference size equals the screen, so one canvas unit is one pixel and the tap positions
    // below can be read as label coordinates.
    c->referenceSize = {1000, 1000};
    eng::Object* o = engine.CreateObject("disclaimer", canvas);
    auto& tr = o->transform();
    // Anchors and pivot at zero put the label's lower left corner in that of the screen, so
    // character n starts at x = 10 * n.
    tr.anchorMin = tr.anchorMax = tr.pivot = {0, 0};
    tr.sizeDelta = {400, 24};
    phone = o->AddComponent<eng::RichTextLabel>();
    phone->fontSize = 20;
    phone->align = eng::RichTextLabel::Align::Left;
  }
  // Taps count y from the top: 988 on a screen 1000 high is 12 above the bottom, the middle of the
  // 24-high label.
  void Tap(float x) { eng::UiInput::TapAt(engine, x, 988); }
};

TEST_F(LinkOpenerTest, ATapOnALinkOpensItsAddress) {
  SimpleTextElement t;
  t.mobileText = phone;
  t.isHyperLinks = true;
  t.SetUpText("LINK_TXT", "");  // "www.aed.it" is 100 wide, then " ok"
  // The address covers x from 0 to 100 and " ok" goes on to 130, so 120 hits the label but not the
  // link.
  Tap(120);
  EXPECT_TRUE(device().openedUrls.empty());
  Tap(50);
  EXPECT_EQ(device().openedUrls, std::vector<std::string>{"https://www.aed.it"});
}

TEST_F(LinkOpenerTest, MarkUpLinksThatAreNotWebAddressesAreNotOpened) {
  // Written straight into the label, so MakeLink has no say in it. The shown text is ten
  // characters, 100 wide, and the tap at 50 lands on it.
  phone->text = "<link=file:///etc/passwd>click here</link>";
  phone->object().AddComponent<LinkOpener>();
  Tap(50);
  EXPECT_TRUE(device().openedUrls.empty());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "file:///etc/passwd"));
}

TEST(LinkOpenerAddress, OnlyWebLinks) {
  EXPECT_EQ(LinkOpener::WebAddressOf("https://a.it/x"), "https://a.it/x");
  EXPECT_EQ(LinkOpener::WebAddressOf("HTTP://A.IT"), "HTTP://A.IT");
  EXPECT_EQ(LinkOpener::WebAddressOf("WWW.a.it"), "https://WWW.a.it");
  EXPECT_FALSE(LinkOpener::WebAddressOf("mailto:x@a.it"));
  EXPECT_FALSE(LinkOpener::WebAddressOf("javascript:alert(1)"));
  EXPECT_FALSE(LinkOpener::WebAddressOf("-h"));
  EXPECT_FALSE(LinkOpener::WebAddressOf(""));
}

}  // namespace
}  // namespace aed::uitest
