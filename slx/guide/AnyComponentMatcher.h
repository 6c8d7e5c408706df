// AnyComponentMatcher: tells whether a component descriptor of an event is of one kind (HD video,
// audio description, DVB subtitles).
#ifndef SLX_ANYCOMPONENTMATCHER_H
#define SLX_ANYCOMPONENTMATCHER_H

class ComponentDescriptor;

class AnyComponentMatcher {
public:
    virtual bool matches(const ComponentDescriptor& component) const = 0;
    virtual ~AnyComponentMatcher() {}
};

#endif
