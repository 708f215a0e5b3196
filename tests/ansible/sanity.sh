#!/usr/bin/env bash
# The collection's modules as Ansible checks them: ansible-doc renders both,
# and ansible-test's sanity tests that need no network pass. Run on a copy,
# with a home of its own: ansible-test writes into the collection and ~.
set -euo pipefail
collection=$(cd "$(dirname "$0")/../../contrib/ansible" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$collection/ansible_collections" "$scratch/"
# Ansible takes its temporary folders under the account's home, not HOME:
# a build user's home may not exist (sbuild's).
export HOME=$scratch ANSIBLE_HOME=$scratch/ansible ANSIBLE_COLLECTIONS_PATH=$scratch \
    ANSIBLE_LOCAL_TEMP=$scratch/ansible/tmp ANSIBLE_REMOTE_TEMP=$scratch/ansible/tmp
for module in kelvra_welcome kelvra_welcome_info; do
    # ansible-core 2.19 colours its headings even into a pipe unless told not to.
    documented=$(ANSIBLE_NOCOLOR=1 NO_COLOR=1 ansible-doc -t module "kelvra.admin.$module")
    for part in OPTIONS EXAMPLES "RETURN VALUES"; do
        grep -q "^$part" <<<"$documented" ||
            { echo "sanity.sh: ansible-doc shows no $part for $module" >&2; exit 1; }
    done
done
cd "$scratch/ansible_collections/kelvra/admin"
# The rest need packages fetched from the network into a virtual
# environment: this machine has none.
tests=(compile shebang line-endings no-smart-quotes empty-init no-assert use-argspec-type-path
    symlinks no-illegal-filenames)
# The Python 2 boilerplate checks, where this ansible-test still has them
# (ansible-core 2.19, Debian 13's, has dropped them).
available=$(ansible-test sanity --list-tests 2>/dev/null)
for test in future-import-boilerplate metaclass-boilerplate; do
    ! grep -qx "$test" <<<"$available" || tests+=("$test")
done
for test in "${tests[@]}"; do
    grep -qx "$test" <<<"$available" ||
        { echo "sanity.sh: this ansible-test has no sanity test $test" >&2; exit 1; }
done
ansible-test sanity --python "$(python3 -c 'import sys; print("%d.%d" % sys.version_info[:2])')" \
    "${tests[@]/#/--test=}" 2>&1 | grep -v '^WARNING: .*locale'
