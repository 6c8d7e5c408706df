// AnySectionMatchPattern: which sections a filter is to select. A filter bank requests a filter
// only for patterns of type 0 (SectionMatchPattern).
#ifndef SLX_ANYSECTIONMATCHPATTERN_H
#define SLX_ANYSECTIONMATCHPATTERN_H

class AnySectionMatchPattern {
public:
    virtual int type() const = 0;
    virtual ~AnySectionMatchPattern() {}
};

#endif
