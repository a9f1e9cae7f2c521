#pragma once
// The viewer's two pictures: the live snapshot target and the snapshot image.

class PicShowPanelCtrl;
class PicShowPanelParam;

void ShowPictures(PicShowPanelCtrl& ctrl, const PicShowPanelParam& param);
