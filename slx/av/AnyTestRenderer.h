// AnyTestRenderer: what the system monitor asks of the OSD resource manager it watches over:
// draw the hidden test picture on its plane.
#ifndef SLX_AV_ANYTESTRENDERER_H
#define SLX_AV_ANYTESTRENDERER_H

class AnyTestRenderer {
public:
    virtual void testRender() = 0;
    virtual ~AnyTestRenderer() {}
};

#endif
