// What the MHEG engine reports about the placement of video: its receiver action (1 and 2: the
// application supplies the windows; 2 also fixes the signalling and forbids display scaling; 0 and
// 3 leave the video to the UI), the scene's aspect ratio (0 4:3, other 16:9) and its windows in
// 720x576 coordinates.
#ifndef SLX_AV_DIRU_VIDEOSCALING_H
#define SLX_AV_DIRU_VIDEOSCALING_H

typedef int DIRU_ReceiverAction;
typedef int DIRU_AspectRatio;

struct DIRU_DisplayWindow {
    int x;
    int y;
    int width;
    int height;
};

#endif
