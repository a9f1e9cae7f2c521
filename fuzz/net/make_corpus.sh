#!/usr/bin/env bash
# Seeds for fuzz_net: one answer per reader, its index as the first byte (see NetFuzz.cpp).
# The committed corpus in fuzz/net/corpus is this script's output.
set -euo pipefail
out="${1:?usage: make_corpus.sh OUTDIR}"
mkdir -p "$out"
python3 - "$out" <<'PY'
import base64, json, os, sys
out = sys.argv[1]

def envelope(records, code=6000, msg="ok"):
    return json.dumps({"code": code, "msg": msg, "records": records}, ensure_ascii=False)

scene = [{"sceneDesc": "首页", "sceneCode": "A1", "sceneName": "home", "prizeType": 1,
          "sceneId": 3, "id": 7, "ratio": "0.5", "qualifyNum": "2"}]
withdraw_options = [{"withdrawCode": "W1", "withdrawName": "0.3元", "withdrawAmount": 0.3,
                     "withdrawConditionName": "新人", "dayLimit": 1, "lifeLimit": "1"}]
history = {"records": [{"bizDate": "2024-05-01", "cashAmount": 0.3, "transferStatusDesc": "成功",
                        "remark": "", "dateTimes": "2024-05-01 12:00:00", "transferFlag": "1"}],
           "size": 10, "current": 1, "pages": 1, "total": 1}
seeds = {
    "envelope_login": (0, envelope({"token": "t0k", "secret": "s", "refreshUid": "", "s1": "a"})),
    "envelope_user": (0, envelope({"nickname": "玩家", "headImgUrl": "http://127.0.0.1/a.png",
                                   "sex": 1, "id": 42})),
    "envelope_account": (0, envelope({"cashWithdraw": "1.5", "coinTotal": 12000.0,
                                      "coinFreezeToday": 3})),
    "envelope_scenes": (0, envelope(scene)),
    "envelope_withdraw": (0, envelope(withdraw_options)),
    "envelope_history": (0, envelope(history)),
    "envelope_refused": (0, envelope(None, 7001, "daily_withdraw_all_times")),
    "envelope_identity": (0, envelope({"valid": 1, "birthday": "2000-02-29", "adult": 1})),
    "rta": (1, json.dumps({"error": "", "r": "1", "tags": [1, 2, 3], "status": 0})),
    "login": (2, json.dumps({"token": "x", "secret": "y"})),
    "user": (3, json.dumps({"nickname": "n", "city": "c"})),
    "account": (4, json.dumps({"cashTotal": 1e3, "coinTotal": "5"})),
    "contents": (5, json.dumps({"content1": "{}", "content2": "{\"cid\": 1}", "content3": ""})),
    "identity": (6, json.dumps({"valid": "1", "birthday": "1990-01-01"})),
    "red": (7, json.dumps({"amount": 30, "msg": "恭喜"})),
    "scenes": (8, json.dumps(scene)),
    "options": (9, json.dumps(withdraw_options)),
    "history": (10, json.dumps(history)),
    "playlist": (11, json.dumps([{"userName": "张*", "cashAmount": 0.3}])),
    "content_one": (12, json.dumps({"popNum": 1, "paintNum": 2,
                                    "userSave": {"curLevel": 3, "taskCollection": [1]}})),
    "content_two": (13, json.dumps({"cid": 1, "checkinDays": 2, "achieveList": [],
                                    "userLastLoginDay": "2024-05-01"})),
    "content_three": (14, json.dumps({"todayWatchVideo": 1, "userLastLoginDay": "2024-05-01",
                                      "todayTaskCompleteList": [1, 2]})),
    "signing_key": (15, base64.b64encode(b"k0_k1_b_k3_k4_k5_k6").decode()),
    "signing_key_raw": (15, "p0_p1_a_p3_p4_p5_p6"),
    "date_http": (16, "Sun, 06 Nov 1994 08:49:37 GMT"),
    "date_plain": (16, "2024-05-01 12:30:00"),
    "date_day": (16, "2024-05-01"),
}
for name, (index, text) in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(bytes([index]) + text.encode())
PY
echo "corpus: $(ls "$out" | wc -l) files in $out"
