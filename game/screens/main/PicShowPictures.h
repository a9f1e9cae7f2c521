#pragma once
// The viewer's two pictures: the snapshot camera's live target, where the replay runs, over
// the finished snapshot image.

class PicShowPanelCtrl;
class PicShowPanelParam;

void ShowPictures(PicShowPanelCtrl& ctrl, const PicShowPanelParam& param);
