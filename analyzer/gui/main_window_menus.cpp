// The main window's menu bar and toolbar: every item under its name and
// caption, dispatched to the command it stands for.

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

#include "analyzer/core/favorites/choku_convert.h"
#include "analyzer/core/favorites/favorite_add.h"
#include "analyzer/core/export/text_report.h"
#include "analyzer/core/marks/mark_statistics.h"
#include "analyzer/gui/analysis_window.h"
#include "analyzer/gui/color_settings_dialog.h"
#include "analyzer/gui/condition_editor_window.h"
#include "analyzer/gui/condition_viewer_window.h"
#include "analyzer/gui/main_window.h"
#include "analyzer/gui/program_launcher.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer::gui {

// Creates the item and registers it in actions_ under its object name, which is how action(), the
// toolbar and its drop-down find it. A name used again replaces the earlier entry, and
// fillWindowMenu relies on this each time it rebuilds its menu. An empty run leaves the item
// visible but disabled.
QAction* MainWindow::addCommand(QMenu* menu, const char* name, const char* caption, std::function<void()> run) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(QString::fromLatin1(name));
  if (run) {
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
  } else {
    // Its window is not part of this program yet.
    a->setEnabled(false);
  }
  actions_[a->objectName()] = a;
  return a;
}

void MainWindow::addSeparator(QMenu* menu, const char* name) {
  QAction* sep = menu->addSeparator();
  sep->setObjectName(QString::fromLatin1(name));
  actions_[sep->objectName()] = sep;
}

// Must run before buildToolbar, which looks these items up by name and reads their enabled state.
// The names are therefore keys: renaming one here means changing the toolbar's tables too.
void MainWindow::buildMenus() {
  QMenuBar* bar = menuBar();
  auto menu = [&](const char* name, const char* caption) {
    QMenu* m = bar->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  // Wraps a command that needs an analysis window. The active window is looked up when the item is
  // triggered, not when the menu is built, and the command does nothing if another kind of window
  // or none is active.
  auto withWindow = [this](auto command) {
    return [this, command] {
      if (AnalysisWindow* w = activeAnalysisWindow()) command(*w);
    };
  };
  // The lambdas below capture these by reference. That outlasts this function because both refer
  // to objects reached through the session_ member, not to locals.
  AnalyzerState& state = session_.state;
  Ui& ui = session_.ui;

  QMenu* file = menu("mnuFile", "ファイル(&F)");
  addCommand(file, "mnuNew", "新規作成（単複分析）", [this] { LoadNewDoc(); });
  addCommand(file, "mnuUmaren", "新規作成（馬連分析）", [this] { newPairBetWindow(); });
  addSeparator(file, "mnuSep0");
  addCommand(file, "mnuOpen", "ファイルから開く", [this] { mnuOpen_Click(); });
  addCommand(file, "mnuSave", "ファイルに上書き保存", [this] { mnuSave_Click(); });
  addCommand(file, "mnuSaveAs", "ファイルに名前を付けて保存", [this] { mnuSaveAs_Click(); });
  addCommand(file, "mnuViewOpen", "ファイルからビュワーで表示", [this] { mnuViewOpen_Click(); });
  addSeparator(file, "mnuSepa01");
  addCommand(file, "mnuInport", "お気に入りのインポート", [this] { mnuInport_Click(); });
  addCommand(file, "mnuExport", "お気に入りのエクスポート", [this] { mnuExport_Click(); });
  addSeparator(file, "mnuSepa02");
  addCommand(file, "mnuQuit", "終了(&Q)", [this] { close(); });

  QMenu* edit = menu("mnuHensyu", "編集");
  addCommand(edit, "mnuCopyTextFull", "分析結果をテキストでコピー（フル）",
             withWindow([&ui](AnalysisWindow& w) { subTextCopyFull(w.model(), ui); }));
  addCommand(edit, "mnuCopyTextShort", "分析結果をテキストでコピー（短縮）",
             withWindow([&ui](AnalysisWindow& w) { subTextCopyShort(w.model(), ui); }));

  QMenu* analyze = menu("mnuAnalyze", "分析");
  addCommand(analyze, "mnuAnalyzeExecute", "分析実行", [this] { mnuAnalyzeExecute_Click(); });
  addCommand(analyze, "mnuKVGraph", "グラフアドイン", [this] { mnuKVGraph_Click(); });

  QMenu* tools = menu("mnuTools", "ツール(&T)");
  addCommand(tools, "mnuDB_Init", "最適化を行う", [this] {
    guarded("mnuDB_Init_Click", [this] {
      // A false result ends the whole program: the event loop is told to stop with exit code 1.
      if (!session_.startup.mnuDB_Init()) QApplication::exit(1);
    });
  });
  addCommand(tools, "mnu_ChokuHen", "直前なしモード一括変換",
             [this, &state, &ui] { guarded("mnu_ChokuHen_Click", [&] { mnu_ChokuHen(state, ui); }); });
  addSeparator(tools, "mnuSep2");
  QMenu* option = tools->addMenu(QStringLiteral("オプション(&O)"));
  option->setObjectName(QStringLiteral("mnuOption"));
  addCommand(option, "mnuBaseSet", "基本設定", [this] { session_.startup.frmBaseSet(); });
  addCommand(option, "mnuOptIchiran", "一覧表示設定", [this] { conditionEditor().openListLayout(); });
  addCommand(option, "mnuOptIro", "分析結果色設定", [this, &state, &ui] {
    ColorSettingsDialog dialog(state, ui, this);
    dialog.exec();
  });

  QMenu* view = menu("mnuView", "表示(&V)");
  addSeparator(view, "mnuSep3");
  addCommand(view, "mnuDefault", "標準の大きさ･位置に戻す(&D)", [this] { mnuDefault_Click(); });

  QMenu* favorite = menu("mnuFavorite", "お気に入り");
  addCommand(favorite, "mnuFavoToday", "本日のお気に入り", [&state] { subFavoToday(state); });
  addSeparator(favorite, "mnuSep5");
  // Two wrappers are nested: withWindow finds the target window first, then guarded handles
  // failures. The refresh comes last so the window shows whatever mnuFavoAdd changed in its model.
  addCommand(favorite, "mnuFavoAdd", "お気に入りに追加", withWindow([this, &state, &ui](AnalysisWindow& w) {
               guarded("mnuFavoAdd_Click", [&] {
                 FavoriteDialogValues values;
                 mnuFavoAdd(state, w.model(), values, favoriteDialog(), ui);
                 w.refreshFromModel();
               });
             }));
  addCommand(favorite, "mnuFavoOpen", "お気に入りを開く", [this] { mnuFavoOpen_Click(); });
  QMenu* organize = favorite->addMenu(QStringLiteral("お気に入りの整理"));
  organize->setObjectName(QStringLiteral("mnuFavoMnt"));
  addCommand(organize, "mnuFavoMnt_1", "お気に入りのグループ移動と表示切替", [this] { mnuFavoMnt1_Click(); });
  addCommand(organize, "mnuFavoMnt_2", "お気に入りのダイレクト編集", [this] { mnuFavoMnt2_Click(); });
  addSeparator(favorite, "mnu_Sep6");
  addCommand(favorite, "mnu_FavoSaiKeisan", "お気に入り一括再計算", [this] { mnuFavoSaiKeisan_Click(); });
  addSeparator(favorite, "mnu_Sep8");
  addCommand(favorite, "mnuSyukeiFavoAdd", "集計お気に入り作成", [this] { mnuSyukeiFavoAdd_Click(); });
  addCommand(favorite, "mnuSyukeiFavoOpen", "集計お気に入りを開く", [this] { mnuSyukeiFavoOpen_Click(); });
  addCommand(favorite, "mnuSyukeiFavorite", "本日の集計お気に入り作成", [this] { mnuSyukeiFavorite_Click(); });
  addCommand(favorite, "mnuMarkSeiseki", "本日の印別成績作成",
             [this, &state, &ui] { guarded("mnuMarkSeiseki_Click", [&] { marks::mnuMarkSeiseki(state, ui); }); });
  addCommand(favorite, "mnuMarkSeisekiOld", "過去の印別成績作成",
             [this, &state, &ui] { guarded("mnuMarkSeisekiOld_Click", [&] { marks::mnuMarkSeisekiOld(state, ui); }); });
  // The six items named below are shown only when intDebug is exactly 1. Otherwise they are hidden
  // but stay registered, so lookups by name still find them.
  const bool extended = state.catalog.intDebug == 1;
  for (const char* name : {"mnu_ChokuHen", "mnuSyukeiFavoAdd", "mnuSyukeiFavoOpen", "mnuSyukeiFavorite",
                           "mnuMarkSeiseki", "mnuMarkSeisekiOld"})
    action(QString::fromLatin1(name))->setVisible(extended);

  mnuWindow_ = menu("mnuWindow", "ｳｨﾝﾄﾞｳ(&W)");
  // The window list is rebuilt each time the menu is about to open, so it follows documents
  // opened, closed or renamed since. The direct call after this registers the fixed items at once,
  // before the menu has ever been opened.
  connect(mnuWindow_, &QMenu::aboutToShow, this, &MainWindow::fillWindowMenu);
  fillWindowMenu();

  QMenu* help = menu("mnuHelp", "ヘルプ(&H)");
  addCommand(help, "mnuKVAHelp", "KVAヘルプの表示", [this] { mnuKVAHelp_Click(); });
  addCommand(help, "mnuKVAkatu", "KVA活用講座HPを見る", [this] { mnuKVAkatu_Click(); });
  // The empty lambda still counts as a callable, so addCommand leaves this item enabled; it is
  // hidden instead.
  addCommand(help, "mnuTopic", "トピックの検索(&S)", [] {})->setVisible(false);
  addSeparator(help, "mnuSep4");
  addCommand(help, "mnuVersion", "バージョン情報(&V)", [this] { mnuVersion_Click(); });
}

// Rebuilds the menu from nothing. clear() deletes the actions the menu owns, so the pointers kept
// in actions_ for them are stale until the calls below store new ones under the same names. Every
// named item must therefore be added again on each pass.
void MainWindow::fillWindowMenu() {
  mnuWindow_->clear();
  addCommand(mnuWindow_, "mnuWindowNewWindow", "新しいｳｨﾝﾄﾞｳを開く(&N)", [this] { LoadNewDoc(); });
  addSeparator(mnuWindow_, "mnu_Sep7");
  addCommand(mnuWindow_, "mnuWindowCascade", "重ねて表示(&C)", [this] { mdi_->cascadeSubWindows(); });
  addCommand(mnuWindow_, "mnuWindowTileHorizontal", "上下に並べて表示(&H)", [this] { tileDocuments(false); });
  addCommand(mnuWindow_, "mnuWindowTileVertical", "左右に並べて表示(&V)", [this] { tileDocuments(true); });
  addCommand(mnuWindow_, "mnuWindowArrangeIcons", "ｱｲｺﾝの整列(&A)", [this] {
    // Minimised windows line up along the bottom edge.
    int x = 0;
    // Windows are placed left to right from x = 0, each resting on the bottom edge. With a
    // viewport 600 high and two minimised windows of 160 by 30, they land at (0, 570) and (160,
    // 570).
    const int bottom = mdi_->viewport()->height();
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
      if (!w->isMinimized()) continue;
      w->move(x, bottom - w->height());
      x += w->width();
    }
  });
  const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
  // This separator appears only when there are documents to list. It is added directly and not
  // through addSeparator, so it has no name and no entry in actions_.
  if (!windows.isEmpty()) mnuWindow_->addSeparator();
  for (int i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* sub = windows[i];
    // The number is filled in before the title, so a title that itself contains a percent marker
    // is not substituted again. The ampersand makes the digit the access key: the first window
    // reads "&1 title".
    QAction* a = mnuWindow_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->widget()->windowTitle()));
    a->setCheckable(true);
    // The check mark shows which document is active at the moment the menu is filled; choosing an
    // entry activates its window, and the next rebuild moves the mark.
    a->setChecked(sub == mdi_->activeSubWindow());
    connect(a, &QAction::triggered, this, [this, sub] { mdi_->setActiveSubWindow(sub); });
  }
}

// Gives each document an equal strip of the viewport, in the order of subWindowList. Integer
// division drops the remainder: three windows side by side in a width of 1000 get 333 each at x =
// 0, 333 and 666, leaving one pixel free at the right. The check for an empty list also prevents a
// division by zero.
void MainWindow::tileDocuments(bool sideBySide) {
  const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
  if (windows.isEmpty()) return;
  const QSize area = mdi_->viewport()->size();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    // Brings a minimised or maximised window back to its normal state first, so that the geometry
    // set next is the one it is shown with.
    windows[i]->showNormal();
    if (sideBySide)
      windows[i]->setGeometry(i * (area.width() / n), 0, area.width() / n, area.height());
    else
      windows[i]->setGeometry(0, i * (area.height() / n), area.width(), area.height() / n);
  }
}

void MainWindow::buildToolbar() {
  toolbar_ = addToolBar(QStringLiteral("tlbMain"));
  toolbar_->setObjectName(QStringLiteral("tlbMain"));
  toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Each row ties a toolbar button to a menu item: key becomes the button's object name, and
  // menuItem must be a name already registered by buildMenus, because the looked-up action is used
  // without a null check.
  struct Button {
    const char* key;
    const char* tip;
    const char* menuItem;
    QStyle::StandardPixmap icon;
  };
  const Button buttons[] = {
      {"tlbTanNew", "単複の分析を新規に行います", "mnuNew", QStyle::SP_FileIcon},
      {"tlbUmaNew", "馬連の分析を新規に行います", "mnuUmaren", QStyle::SP_FileDialogDetailedView},
      {"tblFavoOpen", "保存済のお気に入りを開きます", "mnuFavoOpen", QStyle::SP_DialogOpenButton},
      {"tblFavoAdd", "お気に入りに追加します", "mnuFavoAdd", QStyle::SP_DialogSaveButton},
      {"tblFavoMnt", "お気に入りの整理を行います", "mnuFavoMnt_2", QStyle::SP_FileDialogListView},
      {"tlbAnalyzeExecute", "現在の条件で分析を実行します", "mnuAnalyzeExecute", QStyle::SP_MediaPlay},
      {"tlbKVGraphExecute", "分析結果のグラフを表示します", "mnuKVGraph", QStyle::SP_FileDialogContentsView},
      {"tlbFavorites", "本日のお気に入り一覧を表示", "mnuFavoToday", QStyle::SP_DirHomeIcon},
      {"tlbQuit", "このプログラムを終了します", "mnuQuit", QStyle::SP_DialogCloseButton},
  };
  for (const Button& b : buttons) {
    QAction* item = action(QString::fromLatin1(b.menuItem));
    QAction* a = toolbar_->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.tip));
    a->setObjectName(QString::fromLatin1(b.key));
    a->setToolTip(QString::fromUtf8(b.tip));
    // The enabled state is copied once, while the toolbar is built. Nothing here links the two
    // afterwards, so code that enables or disables a menu item later has to set its button as
    // well.
    a->setEnabled(item->isEnabled());
    // The button triggers the menu item instead of calling the command, so both take the same
    // path, including any active-window check or failure handling inside the item.
    connect(a, &QAction::triggered, item, &QAction::trigger);
    actions_[a->objectName()] = a;
  }

  // The drop-down of tblFavoMnt, dispatched by its entries' keys.
  auto* dropDown = new QMenu(this);
  dropDown->setObjectName(QStringLiteral("tblFavoMntMenu"));
  const std::pair<const char*, const char*> entries[] = {{"bmnuFavoMnt_1", "お気に入りの整理（旧）"},
                                                          {"bmnuFavoMnt_2", "お気に入りの整理（新）"},
                                                          {"bmnuFavoSaiKeisan", "お気に入りの一括再計算"}};
  // Maps each drop-down key to the menu item it stands for. Lookup uses at(), which throws for a
  // missing key, so every entry added above needs a row here.
  const std::map<QString, QString> targets = {{QStringLiteral("bmnuFavoMnt_1"), QStringLiteral("mnuFavoMnt_1")},
                                              {QStringLiteral("bmnuFavoMnt_2"), QStringLiteral("mnuFavoMnt_2")},
                                              {QStringLiteral("bmnuFavoSaiKeisan"),
                                               QStringLiteral("mnu_FavoSaiKeisan")}};
  for (const auto& [key, caption] : entries) {
    QAction* a = dropDown->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(key));
    actions_[a->objectName()] = a;
    const QString target = targets.at(a->objectName());
    a->setEnabled(action(target)->isEnabled());
    // The target is captured by name and looked up at the click. Exceptions are caught and logged
    // inside the slot because Qt does not support letting them pass through its signal delivery.
    connect(a, &QAction::triggered, this, [this, target] {
      try {
        if (QAction* item = action(target)) item->trigger();
      } catch (const std::exception& e) {
        errorLogger().error(ErrorInfo{5, e.what()}, "tlbMain_ButtonMenuClick");
      }
    });
  }
  // The toolbar makes its own QToolButton for the action, so it is fetched back here and can only
  // be found once the loop above has added tblFavoMnt. With MenuButtonPopup, the button's main
  // part still opens the direct editor through mnuFavoMnt_2, while the arrow beside it opens the
  // drop-down.
  if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action(QStringLiteral("tblFavoMnt"))))) {
    button->setMenu(dropDown);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setEnabled(true);
  }
}

}  // namespace kv::analyzer::gui
