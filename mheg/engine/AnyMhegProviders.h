// The providers an engine profile builds beside its file systems: persistent storage (chosen by
// file name), the fonts, and the players of interaction-channel streams. Each is owned by the
// engine-wide owner it is handed to.
#ifndef MHEG_ENGINE_ANYMHEGPROVIDERS_H
#define MHEG_ENGINE_ANYMHEGPROVIDERS_H

#include <vector>

class AnyMhegStorage {
public:
    // Empties the store.
    virtual void reset() = 0;
    virtual ~AnyMhegStorage() {}
};

class AnyMhegStorageProvider {
public:
    virtual bool initialise() = 0;
    // The store of a file name ("ram://...", "pst://..."), or null.
    virtual AnyMhegStorage* getStorage(const char* name) = 0;
    virtual ~AnyMhegStorageProvider() {}
};

class AnyMhegStreamPlayerProvider {
public:
    // True when the provider can play interaction-channel streams at all.
    virtual bool playsStreams() const = 0;
    virtual ~AnyMhegStreamPlayerProvider() {}
};

class AnyMhegFontProvider {
public:
    virtual const char* builtInFontName() const = 0;
    // False when the provider has no font to give.
    virtual bool hasFont() const = 0;
    virtual void setFontSizes(unsigned count, const int* sizes) = 0;
    virtual std::vector<int> fontSizes() const = 0;
    virtual ~AnyMhegFontProvider() {}
};

// No interaction-channel streams: every stream request is refused.
class NullMhegStreamPlayerProvider : public AnyMhegStreamPlayerProvider {
public:
    bool playsStreams() const override { return false; }
};

// The storage provider until the receiver's stores exist: it initialises and has no store.
class NoStoreMhegStorageProvider : public AnyMhegStorageProvider {
public:
    bool initialise() override { return true; }
    AnyMhegStorage* getStorage(const char*) override { return nullptr; }
};

// The font provider until the engine's fonts exist: it keeps the built-in font's name and the
// profile's sizes and has no font.
class NoFontMhegFontProvider : public AnyMhegFontProvider {
public:
    const char* builtInFontName() const override { return "rec://font/uk1"; }
    bool hasFont() const override { return false; }
    void setFontSizes(unsigned count, const int* sizes) override { m_sizes.assign(sizes, sizes + count); }
    std::vector<int> fontSizes() const override { return m_sizes; }

private:
    std::vector<int> m_sizes;
};

#endif
