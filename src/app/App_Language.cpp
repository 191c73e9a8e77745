// The language texts of the main window: which numbered text of the
// contacts side (C) or the astrology side (A) goes into which control.

#include "app/App_Main.h"
#include "app/Controllers.h"

#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_Routines.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"

#include "platform/LangLibrary.h"
#include "platform/ObjectNames.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QTranslator>

#include <memory>

namespace {

// One piece of a text: a contacts text, an astrology text or a literal.
struct Piece {
    // Zero by default, and that default ends the list: an entry with fewer than three pieces
    // leaves the rest value-initialized, so {C(4)} is followed by two pieces whose Side is 0.
    char Side = 0; // 'C', 'A', 'L', or 0 after the last piece
    int Number = 0;
    // Read only when Side is 'L'. It points at a string literal of the tables, which lives as long
    // as the program, so nothing here owns or frees it.
    const char16_t* Literal = nullptr;
};
// These three builders keep the table rows short and set only the field their side uses. The
// number is not checked here; one without a loaded text shows up later as an empty string in
// compose.
constexpr Piece C(int n) { return {'C', n, nullptr}; }
constexpr Piece A(int n) { return {'A', n, nullptr}; }
constexpr Piece L(const char16_t* text) { return {'L', 0, text}; }

// A control may have one row for each target: SBFileOpen takes its tool tip from text 4 in kTexts
// and its caption from text 369 in kOwnCaptions.
enum class Target {
    Hint,    // the control's tool tip (an action's too)
    Caption, // its text, title or window title (a tab page's tab)
};

// One row of the tables. Control is matched against Qt object names at run time, so renaming a
// widget without changing its row silently leaves that widget untranslated. A text can have at
// most three pieces.
struct TextEntry {
    const char* Control;
    Target Where;
    Piece Pieces[3];
};

// Short names for the table rows only; the functions below use the full enumerators.
constexpr Target H = Target::Hint;
constexpr Target T = Target::Caption;

// clang-format off
const TextEntry kTexts[] = {
    {"SBFileOpen", H, {C(4)}}, {"SBFileNew", H, {C(5)}}, {"SBFileSaveAs", H, {C(6)}}, {"SBFileCompact", H, {C(7)}},
    {"CBDataToEvent", H, {C(180)}}, {"SBSelectTipData01", H, {C(12)}}, {"SBSelectTipData02", H, {C(60)}},
    {"SBSelectTipData03", H, {C(13)}}, {"SBSelectTipData04", H, {C(14)}}, {"SBSelectTipData05", H, {C(15)}},
    {"SBSelectTipData06", H, {C(16)}}, {"SBLGImportFM", H, {C(85)}}, {"SBLGAddFM", H, {C(20)}},
    {"SBLGEditFM", H, {C(21)}}, {"SBEventFree", H, {C(98)}}, {"SBEventFreeAll", H, {C(99)}},
    {"SBEventAddFM", H, {C(46), L(u": "), C(20)}}, {"SBEventUndoFM", H, {C(46), L(u": "), C(84)}},
    {"SBDateNowFM", H, {C(100)}}, {"SBDateNowCeroFM", H, {C(101)}}, {"SBDateCeroFM", H, {C(102)}},
    {"CBViewDateHourFM", H, {C(18)}}, {"SBCleanDataPerson", H, {C(181)}}, {"SBRotateEvent", H, {A(89)}},
    {"SBMViewTWEvento", H, {C(46)}}, {"SBMViewTWLugarGeo", H, {C(13)}}, {"SBMViewTWData", H, {C(64)}},
    {"CBAspItemReg", H, {C(210)}}, {"CBAspItemCusp", H, {C(211)}}, {"CBAspItemOcup", H, {C(212)}},
    {"CBFilterAspII", H, {C(213)}}, {"CBFilterAspIC", H, {C(214)}}, {"CBFilterAspCI", H, {C(215)}},
    {"CBFilterAspCC", H, {C(216)}}, {"CBFilterAspOS", H, {C(219)}}, {"SBAspTW01DetOrbe01", H, {C(220)}},
    {"CBFilterPersonasIsMain", H, {C(223)}}, {"CBFilterSelect", H, {C(120)}}, {"SBTamsel", H, {L(u"Efemerides")}},
    {"SBTamsel2", H, {L(u"Efemerides Contactos")}}, {"SBMPrint", H, {C(161)}}, {"SBPrintGraphs", H, {C(161)}},
    {"SBPrintAspectario", H, {C(161)}}, {"SBMSetUp", H, {A(82)}}, {"SBMToGIF", H, {C(228)}},
    {"SBMToRTF", H, {C(192)}}, {"SBViewAspectInfo", H, {C(236)}}, {"SBMViewPosTxt00", H, {C(197)}},
    {"SBMViewPosTxt01", H, {C(198)}}, {"SBMViewPosTxt02", H, {C(199)}}, {"SBMViewPosTxt03", H, {C(200)}},
    {"SBMViewHeader", H, {A(55)}}, {"SBMViewTable", H, {A(54)}}, {"SBMHelp", H, {C(164)}},
    {"SBMClose", H, {C(165)}}, {"SBMViewTWSetUpAstrologia", H, {A(27)}}, {"SBColorInfo0", H, {A(2)}},
    {"SBColorInfo1", H, {A(3)}}, {"SBColorInfo2", H, {A(4)}}, {"SBColorInfo3", H, {A(5)}},
    {"SBMViewRueda", H, {A(6)}}, {"SBViewListAllProg", H, {A(8)}}, {"SBViewBoth", H, {A(6), L(u"-"), A(8)}},
    {"SBViewAspectario", H, {C(235)}}, {"SBItemAll", H, {A(14)}}, {"SBItemNone", H, {A(19)}},
    {"SBItemP", H, {A(15)}}, {"SBItemP11", H, {A(16)}}, {"SBItemP12", H, {A(17)}}, {"SBItemPMAll", H, {A(18)}},
    {"SBAspAll", H, {A(14)}}, {"SBAspNone", H, {A(19)}}, {"SBCuspAll", H, {A(20)}}, {"SBCuspNone", H, {A(21)}},
    {"SBCuspCard", H, {A(22)}}, {"SBCuspFix", H, {A(23)}}, {"SBCuspMut", H, {A(24)}},
    {"CBFixedHorizont", H, {C(233)}}, {"CBHorizonte", H, {C(234)}}, {"SBResetIdColProg", H, {A(88)}},
    {"SBViewPtosDign", H, {C(238)}}, {"SBPtoMatTemplateSave", H, {C(242)}}, {"SBPtoMatTemplateDel", H, {C(244)}},
    {"SBPtoMatTemplateSaveAs", H, {C(243)}}, {"SBViewReport", H, {C(248)}}, {"SBViewIconAsp", H, {C(250)}},
    {"SBViewPtoFix", H, {C(251)}}, {"SBSetProgSimb", H, {C(252)}}, {"SBViewInfoItem", H, {C(253)}},
    {"SBPaintRadix", H, {C(254)}}, {"SBRevolution", H, {C(255)}}, {"SBViewGraph", H, {C(256)}},
    {"SBTipCalculate", H, {C(257)}}, {"CBViewGlifoPuntos", H, {C(258)}}, {"SBExpandWindowFilePoint", H, {C(259)}},
    {"SBFilePointsOpen", H, {C(260)}}, {"SBFilePointsReload", H, {C(261)}}, {"SBFilePointsSave", H, {C(262)}},
    {"SBPtoMedio", H, {C(281)}}, {"SBViewNumerar", H, {C(282)}}, {"SBCalcClave", H, {C(263)}},
    {"SBExpandWindowProgSymb", H, {C(264)}}, {"SBContactosAdd", H, {C(265)}}, {"SBContactosClear", H, {C(266)}},
    {"SBContactosSave", H, {C(267)}}, {"SBContactosSwitch", H, {C(275)}}, {"SBContactosOpen", H, {C(276)}},
    {"SBContactosAppend", H, {C(277)}}, {"SBViewGraphCalendar", H, {C(278)}}, {"SBProgS01", H, {C(268)}},
    {"SBProgS02", H, {C(269)}}, {"SBProgS03", H, {C(270)}}, {"SBProgS04", H, {C(271)}},
    {"SBProgS05", H, {C(272)}}, {"SBProgS06", H, {C(273)}}, {"SBClaveAtacir", H, {C(274)}},
    {"CBFilterAsp1Manual", H, {C(280)}},
    {"ActionItemAdd", H, {C(20)}}, {"ActionItemEdit", H, {C(21)}}, {"ActionItemDel", H, {C(22)}},
    {"ActionItemDelList", H, {C(23)}}, {"ActionControlViewFilter", H, {C(119)}}, {"ActionViewAbout", H, {C(163)}},
    {"ActionViewSliderTime", H, {C(279)}}, {"ActionEventUndo", H, {C(46), L(u": "), C(83)}},
    {"ActionViewAllShowHide", H, {C(166)}}, {"ActionTWModeViewJoin", H, {C(167)}},
    {"ActionTWModeView", H, {C(168)}}, {"ActionFullScreen", H, {C(170)}}, {"ActionViewFloat", H, {C(171)}},
    {"ActionResaltAspect", H, {C(247)}},
    {"TWControlDate", T, {C(118)}}, {"TWLugarGeo", T, {C(69)}}, {"TWData", T, {C(64)}},
    {"RBMD1", T, {C(150)}}, {"RBMD2", T, {C(151)}}, {"RBMD3", T, {C(152)}}, {"RBMD4", T, {C(153)}},
    {"RBMD5", T, {C(154)}}, {"RBMD6", T, {C(155)}}, {"RBMD7", T, {C(156)}}, {"RBMD8", T, {C(157)}},
    {"RBMD9", T, {C(158)}}, {"LabelEventLugarGeo", T, {C(26), L(u":")}}, {"LabelEventDateFM", T, {C(41), L(u":")}},
    {"LabelEventHoraFM", T, {C(42), L(u":")}}, {"CBEventsA_D", T, {C(141)}}, {"TWMain", T, {L(u"Kestrune")}},
    {"RGTipFilterAspView", T, {C(204)}}, {"CBAspItemReg", T, {C(210)}}, {"CBAspItemCusp", T, {C(211)}},
    {"CBAspItemOcup", T, {C(212)}}, {"SBExportLG", T, {C(218)}}, {"TWSetUpAstrologia", T, {A(27)}},
    {"SBWheelTileFM", T, {A(56)}}, {"SBWheelCenterFM", T, {A(57)}}, {"CBCuspEqual", T, {A(61)}},
    {"LabelFilterAstro", T, {L(u" "), A(13)}}, {"LabelFilterEsquemas", T, {A(71)}}, {"LabelTemplatesFM", T, {A(46)}},
    {"LabelConfiguraciones", T, {A(174)}}, {"TWManual", T, {A(72)}}, {"CBViewInfoColor", T, {A(78)}},
    {"TSSetUpASPOrb", T, {L(u"   "), C(229)}}, {"TSSetUpWCT", T, {L(u"   "), C(230)}},
    {"TSDignidades", T, {L(u"   "), C(240)}}, {"TSPuntos", T, {L(u"   "), C(239)}}, {"TWPtoDig", T, {C(238)}},
    {"TWTamselContactos", T, {L(u"[Tamsel - v.4.00.020] Contactos")}},
};

// The captions this window shows beside its glyphs (buttons, tool windows,
// frames): each the numbered text that names the same thing, so that the
// Spanish captions stay as they are.
const TextEntry kOwnCaptions[] = {
    {"SBFileNew", T, {C(65)}}, {"SBFileSaveAs", T, {C(242)}}, {"SBEventAddFM", T, {C(65)}},
    {"SBEventSaveFM", T, {C(242)}}, {"SBDateNowFM", T, {C(100)}}, {"SBSelectTipData04", T, {C(50)}},
    {"SBViewPanelFilter", T, {C(119)}}, {"SBViewReport", T, {C(248)}}, {"SBViewPtosDign", T, {C(240)}},
    {"SBViewPtoFix", T, {C(239)}}, {"SBViewNumerar", T, {C(282)}}, {"SBViewListAllProg", T, {A(8)}},
    {"SBViewGraph", T, {C(256)}}, {"SBMViewTWLugarGeo", T, {C(69)}}, {"SBMViewTWEvento", T, {C(46)}},
    {"SBMViewTWData", T, {C(64)}}, {"SBMViewRueda", T, {A(6)}}, {"SBMPrint", T, {C(161)}},
    {"SBMHelp", T, {C(164)}}, {"SBFullScreen", T, {C(194)}}, {"SBColorInfo3", T, {A(5)}},
    {"SBPtoToAll", T, {C(143)}}, {"SBPtoMatTemplateSaveAs", T, {C(243)}},
    {"SBPtoMatTemplateDel", T, {C(244)}}, {"TWOrbes", T, {C(229)}},
    {"TWGraph", T, {C(256)}}, {"TWColorDraw", T, {A(2)}}, {"GBLonFM", T, {C(51)}}, {"GBLatFM", T, {C(52)}},
    {"GBFilterPlanetas", T, {C(239)}}, {"GBFilterCasas", T, {A(59)}}, {"RGItemsRevolution_0", T, {A(103)}},
    {"RGItemsRevolution_1", T, {A(104)}},
    {"SBItemEdit", T, {C(21)}}, {"SBLGEditFM", T, {C(21)}}, {"SBMClose", T, {C(165)}},
    {"SBRevolution", T, {C(255)}}, {"TWRevolution", T, {C(255)}}, {"SBPtoMedio", T, {C(281)}},
    {"SBColorInfo2", T, {A(4)}}, {"SBViewBoth", T, {A(6), L(u"-"), A(8)}}, {"SBPtoMatTemplateSave", T, {C(242)}},
    {"LabelHorizonte", T, {C(234), L(u":")}}, {"LabelTipDataEvent", T, {C(46), L(u":")}},
    {"LabelAspFile", T, {C(173), L(u":")}}, {"LabelTRadix", T, {A(6), L(u":")}}, {"GBZoneFM", T, {C(40)}},
    {"RGModOrbeAsp", T, {C(229), L(u":")}},
    // The captions of this window's own buttons, labels and tool windows,
    // and of the pages it hosts, that no other number names.
    {"SBTWModeViewJoin", T, {C(304)}}, {"SBTWModeView", T, {C(305)}}, {"SBTWFloat", T, {C(306)}},
    {"SBMSetUp", T, {C(307)}}, {"SBMViewHeader", T, {C(308)}}, {"SBMViewTable", T, {C(309)}},
    {"SBViewIconAsp", T, {C(310)}}, {"SBResaltAsp", T, {C(311)}}, {"SBViewInfoItem", T, {C(312)}},
    {"SBViewAllContacts", T, {C(313)}}, {"SBTamsel2", T, {C(313)}}, {"SBPaintRadix", T, {C(314)}},
    {"SBTipCalculate", T, {C(315)}}, {"SBSetProgSimb", T, {C(316)}}, {"SBTamsel", T, {C(317)}},
    {"SBMAbout", T, {C(318)}}, {"SBTWAllShowHide", T, {C(319)}}, {"SBMViewTWSetUpAstrologia", T, {C(320)}},
    {"SBViewAspectario", T, {C(321)}}, {"SBColorInfo0", T, {C(322)}}, {"SBColorInfo1", T, {C(323)}},
    {"SBEventFree", T, {C(324)}}, {"SBEventFreeAll", T, {C(325)}}, {"SBRotateEvent", T, {C(326)}},
    {"LabelEdadAno", T, {C(327)}}, {"SBDateNowCeroFM", T, {C(328)}}, {"SBAnimation", T, {C(329)}},
    {"SBSliderTime", T, {C(330)}}, {"SBFileCompact", T, {C(331)}}, {"SBSelectTipData02", T, {C(332)}},
    {"SBSelectTipData05", T, {C(333)}}, {"SBSelectTipData06", T, {C(334)}}, {"SBLGImportFM", T, {C(335)}},
    {"LabelLanguage", T, {C(336)}}, {"CBFixedHorizont", T, {C(337)}}, {"SBFixInfoTW00", T, {C(338)}},
    {"SBFixInfoTW01", T, {C(338)}}, {"SBFixInfoTW02", T, {C(338)}}, {"SBFixInfoTW03", T, {C(338)}},
    {"SBFixInfoTW04", T, {C(338)}}, {"SBViewAspectInfo", T, {C(339)}}, {"RxSliderAspFuerza", H, {C(340)}},
    {"LabelPtoMatFile", T, {C(341)}}, {"SBRegModAnt", T, {C(342)}}, {"LabelTemplateCaption", T, {C(343)}},
    {"RGTipSumPtos", T, {C(344)}}, {"RGTipSumPtos_0", T, {C(345)}}, {"SBContactosAdd", T, {C(346)}},
    {"SBContactosAppend", T, {C(347)}}, {"SBContactosSwitch", T, {C(348)}}, {"SBContactosClear", T, {C(349)}},
    {"SBContactFilterNone", H, {C(350)}}, {"SE1", H, {C(351), L(u" + 1")}}, {"SE2", H, {C(351), L(u" + 2")}},
    {"SE3", H, {C(351), L(u" + 3")}}, {"SE4", H, {C(351), L(u" + 4")}}, {"SE5", H, {C(351), L(u" + 6")}},
    {"SE6", H, {C(351), L(u" + 12")}}, {"SE7", H, {C(351), L(u" + 24")}}, {"SBFilePointsReload", T, {C(352)}},
    {"SBPuntoFijoRestoAdd", H, {C(353)}}, {"SBPuntoFijoRestoDel", H, {C(354)}}, {"TWTAuxi", T, {C(355)}},
    {"TWDispositores", T, {C(356)}}, {"TWAspectario", T, {C(357)}}, {"TWTipCalculateRadix", T, {C(358)}},
    {"TWManageTemplates", T, {C(359)}}, {"TWFixedPoint", T, {C(360)}}, {"TWProgSimb", T, {C(361)}},
    {"SBSearchProg", T, {C(364)}}, {"SBAspTW01DetOrbe00", T, {C(365)}}, {"SBAspTW01DetOrbe01", T, {C(365)}},
    {"SBAspTW01DetOrbe02", T, {C(365)}}, {"SBAspTW01DetOrbe03", T, {C(365)}},
    {"SBAspTW01DetOrbe04", T, {C(365)}}, {"LabelInfoOrbeAspecto", T, {C(365), L(u":")}},
    {"SBViewGraphCalendar", T, {C(366)}}, {"SBSelectTipData03", T, {C(367)}}, {"CBViewGlifoPuntos", T, {C(310)}},
    {"SBEventUndoFM", T, {C(368)}}, {"SBFileOpen", T, {C(369)}},
};
// clang-format on

// The text of the pieces; empty when a numbered text is not loaded.
QString compose(const Piece (&pieces)[3])
{
    QString text;
    for (const Piece& p : pieces) {
        // A row that uses all three pieces has no end mark; there the loop simply runs out of the
        // array.
        if (p.Side == 0)
            break;
        QString part;
        // The two catalogues number their texts independently, so C(6) and A(6) are different
        // texts and the side must travel with the number.
        switch (p.Side) {
        case 'C': part = GetLangTextContacts(p.Number); break;
        case 'A': part = GetLangText(p.Number); break;
        default: part = QString::fromUtf16(p.Literal); break;
        }
        // One missing numbered text drops the whole result, so a control never shows half a
        // caption. For {C(46), L(u": "), C(20)} with text 20 not loaded, the result is empty
        // rather than text 46 with a dangling colon, and the caller then keeps what the control
        // already shows. An empty literal would not count as missing.
        if (part.isEmpty() && p.Side != 'L')
            return QString();
        text += part;
    }
    return text;
}

// The texts are shown as written: where a control reads "&" as a shortcut
// mark, it is doubled.
void setCaption(QObject* control, const QString& text)
{
    // The specific classes must be tested before QWidget, because dock windows, tool bars, group
    // boxes, buttons and labels are all widgets too and would otherwise be taken for tab pages. An
    // object of none of these classes, such as a QAction, is left alone.
    if (auto* dock = qobject_cast<QDockWidget*>(control)) {
        // Window titles get the text unchanged, while the group, button and tab titles below go
        // through LiteralCaption.
        dock->setWindowTitle(text);
    } else if (auto* bar = qobject_cast<QToolBar*>(control)) {
        bar->setWindowTitle(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(LiteralCaption(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(LiteralCaption(text));
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        // A QLabel treats "&" as a shortcut mark only when it has a buddy. Doubling it in a label
        // without one would show both characters.
        label->setText(label->buddy() ? LiteralCaption(text) : text);
    } else if (auto* page = qobject_cast<QWidget*>(control)) {
        // A tab page: its tab carries the caption.
        for (QWidget* p = page->parentWidget(); p; p = p->parentWidget()) {
            // The parent of a page is the stack inside the QTabWidget, not the QTabWidget itself,
            // so the search has to climb more than one level.
            if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
                // Gives -1 when the widget lies deeper inside a page instead of being the page;
                // then no tab is renamed.
                const int index = tabs->indexOf(page);
                if (index >= 0)
                    tabs->setTabText(index, LiteralCaption(text));
                // Stops at the nearest tab widget even without a match, so a widget nested in a
                // page cannot rename a tab of an outer tab widget.
                break;
            }
        }
    }
}

// QAction is not a QWidget, hence the separate branch. The text is set unchanged, since tool tips
// have no shortcut marks to escape.
void setHint(QObject* control, const QString& text)
{
    if (auto* action = qobject_cast<QAction*>(control))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setToolTip(text);
}

// Gives the date fields of windows opened later the month and weekday
// names of the program's language.
class DateEditLocale : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees the events of every object in the main thread. The
    // cheap test of the event type comes first to keep the cost low for all the others.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // The cast also accepts QDateEdit and QTimeEdit, which derive from QDateTimeEdit. The
            // comparison skips fields that already have the right locale, for instance when a
            // window is shown again.
            if (auto* edit = qobject_cast<QDateTimeEdit*>(watched); edit && edit->locale() != NamesLocale())
                edit->setLocale(NamesLocale());
        }
        // False lets the event go on to its receiver; true would swallow it and the widget would
        // miss its own show event.
        return false;
    }
};

// Qt's own dialogs (files, printing, colours, message boxes) and the names
// of months and weekdays follow the language of the catalogues' base.
void applyLanguageToQt(int base)
{
    const QLocale locale = LocaleOfLanguage(base);
    // Set before any field is touched, because the event filter reads NamesLocale() each time a
    // date field is shown. That is why the filter needs no update when the language changes again.
    SetNamesLocale(locale);
    // The application keeps only a pointer to an installed translator, so the object has to
    // outlive this call. The static owner holds the one in use until the next change of language.
    static std::unique_ptr<QTranslator> qtTexts;
    if (qtTexts) {
        // The old translator goes before the new one is tried. If no catalogue is found for the
        // new language, Qt's dialogs fall back to their built-in English instead of staying in the
        // previous language.
        QCoreApplication::removeTranslator(qtTexts.get());
        qtTexts.reset();
    }
    // English is Qt's own language: no catalogue is needed.
    auto translator = std::make_unique<QTranslator>();
    // Qt tries file names built from the locale, from specific to general, such as qt_es_ES.qm and
    // then qt_es.qm. When none loads, the local translator is destroyed on return and qtTexts
    // stays empty.
    if (translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Installed only after a successful load; ownership then moves to qtTexts, which does not
        // change the address the application holds.
        QCoreApplication::installTranslator(translator.get());
        qtTexts = std::move(translator);
    }
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Created and installed once, on the first call, with the application as its parent and
        // owner. Without this guard each change of language would add another filter.
        static DateEditLocale* filter = nullptr;
        if (!filter) {
            filter = new DateEditLocale(app);
            app->installEventFilter(filter);
        }
        // The filter acts only when a field is shown, so fields that are already on screen have to
        // be changed here. Hidden ones are included as well.
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* edit = qobject_cast<QDateTimeEdit*>(widget))
                edit->setLocale(locale);
        }
    }
}

} // namespace

// Loads the chosen language and puts its texts on the existing controls without rebuilding the
// window. The order matters: the item checks are read first, then the catalogues are loaded, then
// the texts are applied, and the lists are refilled last with the saved checks. It can be run
// again for each new choice, since a text that is missing leaves the control as it was.
void TFormMain::ApplyLanguageToMainForm()
{
    TDM& contacts = DM();
    // ViewsEnabled stays false while captions change and lists are refilled; the restore at the
    // end of the method closes this stretch.
    FlagScope paused(contacts.ViewsEnabled, false);
    // The checks of the item list survive the new texts.
    const std::vector<Qt::CheckState> itemChecks = m_areas.filters->itemChecks();

    // A negative choice, such as the -1 of a list with nothing selected, is taken as language 0.
    const int language = std::max(0, m_areas.templates->chosenLanguage());
    contacts.LoadLanguage(language);
    // The index is checked against the list of names before use. With three names, choices 0 to 2
    // take the Base of their entry, while choice 3, or any choice when the list is empty, passes
    // 1000.
    applyLanguageToQt(language < static_cast<int>(contacts.LangNamesRLV.size())
                          ? contacts.LangNamesRLV[size_t(language)].Base
                          : 1000);

    // While the progressions search is on, its button shows the count of
    // hits and its label the chosen cell's arc: those stay as they are.
    const bool searchOn = m_areas.wheel->progSearchOn();
    const auto showsSearch = [searchOn](const QString& name) {
        return searchOn &&
               (name == QLatin1String("SBSearchProg") || name == QLatin1String("LabelInfoOrbeAspecto"));
    };
    // One walk of the window finds every control of the texts.
    const ObjectNames controls(this);
    // Handles one table row. It gives up without touching anything when the search owns the
    // control, when no control has the name, or when the text is empty, so a row for an absent
    // control does no harm.
    auto apply = [this, &controls, &showsSearch](const TextEntry& entry) {
        const QString name = QString::fromLatin1(entry.Control);
        if (showsSearch(name))
            return;
        // A row may name this window itself, so its own object name is compared before the lookup
        // among the controls.
        QObject* control = name == objectName() ? this : controls.find<QObject*>(name);
        if (!control)
            return;
        const QString text = compose(entry.Pieces);
        if (text.isEmpty())
            return;
        if (entry.Where == Target::Hint)
            setHint(control, text);
        else
            setCaption(control, text);
    };
    // No control has the same target in both tables, so neither loop overwrites what the other one
    // set.
    for (const TextEntry& entry : kTexts)
        apply(entry);
    for (const TextEntry& entry : kOwnCaptions)
        apply(entry);
    // Keeps a place for a text that is not loaded: two numbers always give two strings, possibly
    // empty. The loops below index by position and test each string for emptiness themselves.
    auto items = [](std::initializer_list<int> numbers) {
        QStringList texts;
        for (int n : numbers)
            texts << GetLangTextContacts(n);
        return texts;
    };
    const QStringList filterAsp = items({202, 203});
    const QStringList filterView = items({205, 206});
    const QStringList aspectMode = items({231, 232});
    m_areas.filters->ShowFilterModeTexts(filterAsp, filterView);
    const QObject* setup = m_areas.templates->setupPanel();
    // i is the option within a group and k the wheel the group belongs to. Option 0 takes text 231
    // and option 1 text 232, in the groups RGTipModAspW0, RGTipModAspW1 and so on below the set-up
    // panel.
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < kRadixCount; ++k) {
            if (!aspectMode[i].isEmpty())
                controls.find<RadioGroup*>(QStringLiteral("RGTipModAspW%1").arg(k), setup)
                    ->setItemText(i, aspectMode[i]);
        }
    }
    // The directions of the wheel rows.
    const QStringList directions = items({362, 363});
    for (int k = 0; k < kRadixCount; ++k) {
        // The wheel number replaces %1 and counts from 0, so the first pair is RGItemPlaDir0 and
        // RGItemCasDir0.
        for (const char* pattern : {"RGItemPlaDir%1", "RGItemCasDir%1"}) {
            auto* combo = controls.find<QComboBox*>(QString::fromLatin1(pattern).arg(k), setup);
            // A combo that is not found ends the loop at once, and the two size checks keep i
            // within both lists. Items are renamed in place instead of being cleared and added
            // again, so the current choice stays.
            for (int i = 0; combo && i < combo->count() && i < directions.size(); ++i) {
                if (!directions[i].isEmpty())
                    combo->setItemText(i, directions[i]);
            }
        }
    }
    // Wheel-row hints: "<A 6> <wheel> - <what>".
    for (int k = 0; k < kRadixCount; ++k) {
        // Each pair holds the name pattern of a combo and the number of the astrology text that
        // says what it chooses.
        const std::pair<const char*, int> rows[] = {
            {"CBDataNatal%1", 58}, {"CBDataProg%1", 60}, {"CBItemPla%1", 12}, {"CBItemCas%1", 59}};
        for (const auto& [pattern, number] : rows) {
            // Object names count wheels from 0 but the hint counts from 1: CBItemPla0 gets text 6,
            // then "1 - ", then text 12.
            if (auto* combo = controls.find<QComboBox*>(QString::fromLatin1(pattern).arg(k), setup))
                combo->setToolTip(
                    QStringLiteral("%1 %2 - %3").arg(GetLangText(6)).arg(k + 1).arg(GetLangText(number)));
        }
    }

    // The horizon list: the signs, then the houses; its choice stays.
    m_areas.templates->RelabelHorizonChoices();
    // Uses the states saved before the catalogues were changed, so the user's selection survives
    // the refill.
    m_areas.filters->RefillItemList(itemChecks);
    // The filter window may not exist, hence the test; when it does, it applies its own texts from
    // the catalogues just loaded.
    if (m_areas.records->filterWindow())
        m_areas.records->filterWindow()->ApplyLanguageTexts();
    // Comes after the last refill, so the flag does not return to its former value while a list is
    // only partly filled.
    paused.restore();
}

// Reacts to a new choice of language. The index is only stored in the options here;
// ApplyLanguageToMainForm asks the templates area for the chosen language, so that choice must
// already agree with the index when this runs.
void TFormMain::CBLanguageChange(int index)
{
    DMRdx().AppOpcionesCurrent.TipLanguage = index;
    // Has to run before the hosted windows are updated, because this call is the one that loads
    // the new catalogues.
    ApplyLanguageToMainForm();
    m_areas.hosted->ApplyLanguageToHostedWindows();
    // The dates shown take the new month and weekday names.
    if (DM().FormMainActivated)
        m_areas.events->ShowCurrentEvent();
    // Runs even before the main form is activated, unlike the event update above, and comes last
    // so that the views are refreshed after the texts and dates have changed.
    m_areas.views->RefreshMainViews(true);
}
