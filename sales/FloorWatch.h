#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class DatabaseConnection;

// One 桌台 row as the floor shows it, all columns texts.
struct FloorTable
{
    QString id; // 编号
    QString number; // 桌号
    QString readStatus; // 状态 as read, before the watch
    QString status; // 状态 as stored after the watch
    QString serial; // 流水编号
    QString start; // 时间
    QString seats; // 座位
    QString deposit; // 押金
    QString amount; // 消费金额
    int picture = -1; // TableStatusPicture order; -1: none
};
Q_DECLARE_TYPEINFO(FloorTable, Q_RELOCATABLE_TYPE);

struct FloorTables
{
    bool read = false; // false: 桌台 could not be read; the rows are empty
    QVector<FloorTable> tables; // ascending 编号
    QStringList timedOut; // numbers to name in the time-out message
};

// Every table as stored, without the watch.
FloorTables ReadFloorTables(DatabaseConnection &connection);

// The minute refresh: reads every table, runs the time-out watch over it and writes the
// statuses it changes, in one transaction, and returns the rows as stored afterwards. A status
// is written only while the row still has the status read. When the writes fail nothing is
// written and the rows keep their stored statuses (the pictures still show the watch).
FloorTables WatchFloorTables(DatabaseConnection &connection, const QDateTime &now,
                             double limitMinutes);
