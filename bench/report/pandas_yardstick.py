#!/usr/bin/python3
"""The yardstick the staff report's speed is measured against: Debian's pandas
reading the same session log and answer log and working out the per-mood, the
confusion and the per-session figures. Prints a line of totals, so the two
runs can be seen to have read the same rows.

    /usr/bin/python3 bench/report/pandas_yardstick.py FOLDER
"""
import sys

import pandas as pd

GAME = "novari_53_emotion_recognition"


def main(folder):
    sessions = pd.read_csv(f"{folder}/{GAME}_sessions.csv")
    answers = pd.read_csv(f"{folder}/{GAME}_answers.csv")

    per_mood = answers.groupby("mood").agg(
        answers=("correct", "size"), correct=("correct", "sum"), median_seconds=("seconds", "median"))
    per_mood["percent_correct"] = (100 * per_mood.correct / per_mood.answers).round()
    confusion = pd.crosstab(answers["mood"], answers["chosen"])
    levels = answers.groupby("started_at")["level"].max().rename("highest_level")
    per_session = sessions.set_index("started_at").join(levels).sort_index()
    per_session["answers"] = per_session.correct_actions + per_session.wrong_actions
    per_session["percent_correct"] = (100 * per_session.correct_actions / per_session.answers).round()

    print(f"pandas: {len(per_session)} sessions, {int(per_mood.answers.sum())} answer rows, "
          f"{int(per_mood.correct.sum())} right, {int(confusion.values.sum())} in the confusion table")


if __name__ == "__main__":
    main(sys.argv[1])
