#include "qt/qt_access_keys.h"

#include <QHash>
#include <QStringList>

namespace vantrel::qt {

namespace {

// The menu bar holds F, V, W, R, S, D, H and E (File, View, Work, Run, Step,
// Speed, Help, End). The panel's keys are the letters left that each
// caption holds in every state it takes; "Hide"/"Display" of the articles
// finds none (its letters are the bar's and the Edit/View button's) and is
// reached through View, Hide/Display Articles. Run, Step and End underline
// the bar's keys: the bar's commands of those names do what the buttons do.
//
// Each entry lists where the key goes, as a piece of the caption with its
// "&"; the first piece the caption holds is used.
const QHash<QString, QStringList>& Keys() {
    static const QHash<QString, QStringList> keys = {
        // The control panel.
        {QStringLiteral("cmdSelectModel0"), {QStringLiteral("&Model")}},
        {QStringLiteral("cmdSelectProblem0"), {QStringLiteral("Pro&blem")}},
        {QStringLiteral("cmdToggleModelProblem"), {QStringLiteral("Dis&play")}},
        {QStringLiteral("cmdApply0"), {QStringLiteral("Appl&y")}},
        {QStringLiteral("cmdEditOrView"), {QStringLiteral("Ed&it"), QStringLiteral("V&iew")}},
        {QStringLiteral("cmdSelectViewer"), {QStringLiteral("I&n ")}},
        {QStringLiteral("cmdSaveSilently0"), {QStringLiteral("Te&xt")}},
        {QStringLiteral("cmdSaveProblem0"), {QStringLiteral("&As")}},
        {QStringLiteral("chkAutoRedraw"), {QStringLiteral("Au&to")}},
        {QStringLiteral("cmdSnapTab0"), {QStringLiteral("Enlar&ged")}},
        {QStringLiteral("cmdDisplaySnapShot0"), {QStringLiteral("S&lide")}},
        {QStringLiteral("cmdCleanUp0"), {QStringLiteral("&Clean")}},
        {QStringLiteral("cmdSuspend"), {QStringLiteral("S&uspend"), QStringLiteral("Res&ume")}},
        {QStringLiteral("cmdStep"), {QStringLiteral("&Step")}},
        {QStringLiteral("cmdStop"), {QStringLiteral("St&op")}},
        // View.
        {QStringLiteral("mnuHideArticles"), {QStringLiteral("&Articles")}},
        {QStringLiteral("mnuHideDisplayEnlarged"), {QStringLiteral("E&nlarged")}},
        {QStringLiteral("mnuHideDisplaySlide"), {QStringLiteral("S&lide")}},
        // Work.
        {QStringLiteral("mnuApply"), {QStringLiteral("&Apply")}},
        // Help.
        {QStringLiteral("mnuReadme"), {QStringLiteral("&Readme")}},
        {QStringLiteral("mnuAddModelAProblems"), {QStringLiteral("&Model")}},
        {QStringLiteral("mnuBriefInstruction"), {QStringLiteral("&Brief")}},
        {QStringLiteral("mnuHowToEditProblem"), {QStringLiteral("&Edit")}},
        {QStringLiteral("mnuAbout"), {QStringLiteral("&About")}},
    };
    return keys;
}

bool HasOwnKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] != u'&') return true;
        ++i;  // "&&" is a shown ampersand
    }
    return false;
}

}  // namespace

QString WithAccessKey(const QString& caption, const QString& objectName) {
    const auto pieces = Keys().constFind(objectName);
    if (pieces == Keys().constEnd() || HasOwnKey(caption)) return caption;
    for (const QString& piece : *pieces) {
        QString plain = piece;
        const qsizetype mark = plain.indexOf(u'&');
        plain.remove(mark, 1);
        const qsizetype at = caption.indexOf(plain);
        if (at < 0) continue;
        QString shown = caption;
        shown.insert(at + mark, u'&');
        return shown;
    }
    return caption;
}

}  // namespace vantrel::qt
