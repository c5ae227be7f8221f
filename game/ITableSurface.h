#pragma once
// What a table painter needs of the table it draws on: the local user's chair
// and the table view's client size. The table view provides it on Windows;
// tests give their own.

class ITableSurface {
public:
    virtual ~ITableSurface() = default;
    // The own chair (a looker-on's: the watched chair).
    virtual int GetOwnChair() const = 0;
    virtual int GetViewWidth() const = 0;
    virtual int GetViewHeight() const = 0;
};
