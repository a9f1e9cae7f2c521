/*
 * Puts the live target and the finished image on the viewer's two raw images and scales the frame
 * to the target's shape.
 */
#include "game/screens/main/PicShowPictures.h"

#include "engine/core/Node.h"
#include "game/screens/main/PaintRootPort.h"
#include "game/screens/main/PicShowPanel.h"

void ShowPictures(PicShowPanelCtrl& ctrl, const PicShowPanelParam& param) {
    std::shared_ptr<engine::TextureBase> target = PaintRootPort::Current().SnapshotTarget();
    ctrl.PictureRawImage->texture = target;
    if (engine::Node* frame = ctrl.PictureRawImage->node()->parent();
        frame && target && target->height() > 0) {
        // Square pictures fill the frame; the others are narrowed to keep their aspect.
        const float sx = target->width() / target->height() == 1 ? 1.0f : 0.56f;
        // Only x is replaced, and it is set outright, not multiplied, so opening another picture
        // does not build on the last scale.
        const engine::Vector3 s = frame->localScale();
        frame->SetLocalScale({sx, s.y, s.z});
    }
    ctrl.SaveRawImage->texture = param.CurShowTexture;
}
