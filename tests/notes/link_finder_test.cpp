#include "notes/link_finder.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/qstring_printer.h"

using namespace Qt::Literals::StringLiterals;
using notes::findNextLink;
using notes::TextRange;

namespace {

// link is the expected range or nullopt. url is empty whenever nothing should be opened, even when
// a range is selected.
struct LinkCase {
  const char* name;
  QString text;
  qsizetype selStart;
  qsizetype selLength;
  std::optional<TextRange> link;
  QString url;
};

// Prints only the case name, so a failure names its case instead of dumping the QStrings.
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class LinkFinderTest : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkFinderTest, FindsTheLinkAndWhatToOpen) {
  const LinkCase& c = GetParam();
  const notes::LinkSearch found = findNextLink(c.text, c.selStart, c.selLength);
  // Presence is compared first, so the range fields are only read when both sides have a link.
  ASSERT_EQ(found.link.has_value(), c.link.has_value());
  if (c.link) {
    EXPECT_EQ(found.link->start, c.link->start);
    EXPECT_EQ(found.link->length, c.link->length);
  }
  EXPECT_EQ(found.url, c.url);
}

const QString kTwoLinks = u"http://a.jp/\nhttp://b.jp/\n"_s;
// Both 255 CP932 bytes and more: a kanji takes two.
const QString kLongest = u"http://"_s + QString(248, u'x');
// kLongest is 7 + 248 = 255 bytes. One more x makes 256 bytes, which is still selected but not
// opened.
const QString kOneByteTooLong = u"http://"_s + QString(249, u'x');
// 7 + 243 one-byte letters plus three kanji at two bytes each gives 256 bytes in 253 characters.
// The range is therefore 253 long, but the URL is empty.
const QString kKanjiTooLong = u"http://"_s + QString(243, u'x') + u"日本語"_s;

INSTANTIATE_TEST_SUITE_P(
    Notes, LinkFinderTest,
    testing::Values(
        LinkCase{"LinkOnAMiddleLine", u"メモ\nhttp://x.jp/a\n次"_s, 0, 0, TextRange{3, 13},
                 u"http://x.jp/a"_s},
        LinkCase{"StopsBeforeCarriageReturn", u"参考: https://pochipon.example.org/\r\n次"_s, 0, 0,
                 TextRange{4, 29}, u"https://pochipon.example.org/"_s},
        LinkCase{"StopsAtALoneCarriageReturn", u"http://a.jp/\rnext"_s, 0, 0, TextRange{0, 12},
                 u"http://a.jp/"_s},
        LinkCase{"LastLineWithoutBreakRunsToTheEnd", u"x\nhttp://end.jp"_s, 0, 0, TextRange{2, 13},
                 u"http://end.jp"_s},
        LinkCase{"SecureLinkBeforePlainOne", u"https://s.jp/\nhttp://p.jp/"_s, 0, 0,
                 TextRange{0, 13}, u"https://s.jp/"_s},
        LinkCase{"PlainLinkBeforeSecureOne", u"http://p.jp/\nhttps://s.jp/"_s, 0, 0,
                 TextRange{0, 12}, u"http://p.jp/"_s},
        LinkCase{"StartsInsideAWord", u"URL:http://a.jp/ 説明"_s, 0, 0, TextRange{4, 15},
                 u"http://a.jp/ 説明"_s},
        LinkCase{"SchemeIsCaseSensitive", u"HTTP://A.JP/\nHttps://b.jp/"_s, 0, 0, std::nullopt, {}},
        LinkCase{"OtherSchemesAreNoLinks",
                 u"ftp://a.jp/\nfile:///etc/passwd\nhttp:/x"_s,
                 0,
                 0,
                 std::nullopt,
                 {}},
        LinkCase{"NoLink", u"押しボタンのメモ"_s, 0, 0, std::nullopt, {}},
        LinkCase{"EmptyText", QString(), 0, 0, std::nullopt, {}},
        LinkCase{"SearchStartsAfterTheSelection", kTwoLinks, 0, 12, TextRange{13, 12},
                 u"http://b.jp/"_s},
        LinkCase{"SelectionInsideALinkSkipsIt", kTwoLinks, 2, 3, TextRange{13, 12},
                 u"http://b.jp/"_s},
        LinkCase{"CaretWithoutSelectionSearchesFromTheStart", kTwoLinks, 20, 0, TextRange{0, 12},
                 u"http://a.jp/"_s},
        LinkCase{"NothingAfterTheLastLink", kTwoLinks, 13, 12, std::nullopt, {}},
        LinkCase{"SelectionToTheEnd", kTwoLinks, 0, kTwoLinks.size(), std::nullopt, {}},
        LinkCase{"Longest255BytesOpens", kLongest + u"\n"_s, 0, 0, TextRange{0, 255}, kLongest},
        LinkCase{"Over255BytesSelectedButNotOpened", kOneByteTooLong, 0, 0, TextRange{0, 256}, {}},
        LinkCase{"KanjiCountTwoBytes", kKanjiTooLong, 0, 0, TextRange{0, 253}, {}}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// Each search starts at the end of the link the previous one selected, as repeated
// clicks on the button do.
TEST(LinkFinderSequence, RepeatedSearchesOpenTheLinksOneAfterAnother) {
  // Three links split by CRLF breaks, a blank line and Japanese words. Five clicks run past the
  // last link, so the later searches find nothing.
  const QString text = u"一つ目 http://a.jp/\r\n\r\n二つ目 https://b.jp/x\r\n三つ目 http://c.jp/"_s;
  qsizetype selStart = 0;
  qsizetype selLength = 0;
  std::vector<QString> opened;
  for (int click = 0; click < 5; ++click) {
    const notes::LinkSearch found = findNextLink(text, selStart, selLength);
    // When nothing is found the selection stays put, so later clicks repeat the same empty search
    // from after the last link.
    if (found.link) {
      selStart = found.link->start;
      selLength = found.link->length;
    }
    if (!found.url.isEmpty()) opened.push_back(found.url);
  }
  EXPECT_EQ(opened,
            (std::vector<QString>{u"http://a.jp/"_s, u"https://b.jp/x"_s, u"http://c.jp/"_s}));
  // The selection left by the fifth click is still the third link.
  EXPECT_EQ(text.mid(selStart, selLength), u"http://c.jp/"_s);
}

}  // namespace
