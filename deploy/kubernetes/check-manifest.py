#!/usr/bin/env python3
"""Checks an Indexed Job manifest for quillon-cli offline, without a cluster: the fields it
relies on, and that the shard count the pods use is the Job's completions.

Usage: check-manifest.py [MANIFEST]   (default: quillon-indexed-job.yaml beside this file)
Exit status: 0 all fields right, 1 a field wrong (each one printed), 2 no PyYAML
(apt-get install python3-yaml) or not a YAML file.
"""
import os
import re
import sys

try:
    import yaml
except ImportError:
    print("check-manifest.py: needs PyYAML (apt-get install python3-yaml)", file=sys.stderr)
    sys.exit(2)


def problems_of(job):
    """Returns what is wrong with the Job, one text per fault."""
    problems = []

    def expect(condition, text):
        if not condition:
            problems.append(text)

    expect(job.get("apiVersion") == "batch/v1", "apiVersion is not batch/v1")
    job_spec = job.get("spec") or {}
    completions, parallelism = job_spec.get("completions"), job_spec.get("parallelism", 1)
    expect(job_spec.get("completionMode") == "Indexed", "completionMode is not Indexed")
    expect(isinstance(completions, int) and 1 <= completions <= 100000,
           "completions is not a shard count from 1 to 100000")
    expect(isinstance(parallelism, int) and 1 <= parallelism <= (completions or 0),
           "parallelism is not from 1 to completions")
    pod = (job_spec.get("template") or {}).get("spec") or {}
    expect(pod.get("restartPolicy") in ("Never", "OnFailure"), "restartPolicy is not Never or OnFailure")
    if "backoffLimitPerIndex" in job_spec:
        expect(pod.get("restartPolicy") == "Never", "backoffLimitPerIndex needs restartPolicy Never")
    containers = pod.get("containers") or []
    expect(len(containers) == 1, "not exactly one container")
    container = containers[0] if containers else {}
    env = {item.get("name"): item.get("value") for item in container.get("env") or []}
    expect(env.get("QUILLON_SHARDS") == str(completions), "QUILLON_SHARDS is not completions")
    line = " ".join(container.get("command") or []) + " " + " ".join(container.get("args") or [])
    expect("quillon-cli" in line, "the container does not run quillon-cli")
    expect(re.search(r'--shard "?\$\{?JOB_COMPLETION_INDEX\}?/\$\{?QUILLON_SHARDS\}?', line),
           "--shard is not JOB_COMPLETION_INDEX/QUILLON_SHARDS")
    expect(re.search(r"--report \S*\$\{?JOB_COMPLETION_INDEX", line), "the report is not named by the index")
    claims = {volume.get("name") for volume in pod.get("volumes") or []
              if (volume.get("persistentVolumeClaim") or {}).get("claimName")}
    mounts = container.get("volumeMounts") or []
    expect(any(mount.get("name") in claims for mount in mounts), "no volume claim mounted")
    workdir = container.get("workingDir", "")
    expect(any(mount.get("name") in claims and workdir.startswith(mount.get("mountPath", "//"))
               for mount in mounts), "the working folder is not on the claim's mount")
    return problems


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "quillon-indexed-job.yaml")
    try:
        with open(path, encoding="utf-8") as stream:
            documents = [doc for doc in yaml.safe_load_all(stream) if doc]
    except (OSError, yaml.YAMLError) as error:
        print(f"check-manifest.py: {path}: {error}", file=sys.stderr)
        return 2
    jobs = [doc for doc in documents if doc.get("kind") == "Job"]
    problems = problems_of(jobs[0]) if len(jobs) == 1 else ["not exactly one Job"]
    for problem in problems:
        print(f"{path}: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
