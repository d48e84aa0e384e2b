#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

// A filling that listed rows and then met a read the file refused (a meet list whose file
// heading could not be read, say): the list is unread, and its line sits under the rows it
// holds, never over the first of them.
TEST(ListRead, TheUnreadLineOfAListFilledInPartSitsUnderItsRows)
{
    ScriptedDialogs dialogs;
    QTableView view;
    QStandardItemModel model;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    bool fails = true;
    ListRead list(&view, [&] {
        model.clear();
        for (const char* text : {"QX-UNO", "QX-DUE"})
            model.appendRow(new QStandardItem(QString::fromLatin1(text)));
        if (fails)
            ReadCheck::failedRead(QStringLiteral("file in uso"));
    });
    ReadCheck::newAction();
    EXPECT_FALSE(list.fill());
    ASSERT_TRUE(ListRead::shownUnread(&view));
    EXPECT_EQ(ListRead::shownLine(&view), ListRead::unreadText());
    auto* line = view.viewport()->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(line);
    const int underRows = view.rowViewportPosition(1) + view.rowHeight(1);
    EXPECT_GE(line->y(), underRows);
    EXPECT_TRUE(view.viewport()->rect().contains(line->geometry()));

    fails = false;
    ReadCheck::newAction();
    EXPECT_TRUE(list.fill());
    EXPECT_EQ(ListRead::shownLine(&view), QString());
}
