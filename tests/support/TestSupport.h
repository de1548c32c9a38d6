// Scratch folders, text files and the decimal-comma locale, for any test.
#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with its contents when the object goes.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& Path() const { return mPath; }
    std::string File(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Points the user data folder ($XDG_DATA_HOME) somewhere else while it lives, then puts it back.
class ScopedDataHome
{
public:
    explicit ScopedDataHome(const std::string& path);
    ~ScopedDataHome();
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

private:
    std::string mOld;
    bool mHadOld = false;
};

void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);

// Switches the C locale to German (decimal comma) while it lives; generates the locale into a private folder with
// localedef when the system has not installed it. Active() is false when neither worked.
class DecimalCommaLocale
{
public:
    DecimalCommaLocale();
    ~DecimalCommaLocale();
    bool Active() const { return mActive; }

private:
    bool mActive = false;
};
